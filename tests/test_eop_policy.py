"""Instants past the daily Earth-orientation table are answered by a policy:
outside the table, and far past its last observed day, each "warn" (one
EopWarning per call), "raise" (EopRangeError) or "ignore", set per call,
process-wide or for a with-block."""

import warnings

import numpy as np
import pytest

import epochra_numpy as en
from epochra_numpy import Instants

TABLE = en.eop_table()
OBSERVED = TABLE["last_observed_day"]
STALE_DAYS = en.get_eop_policy()["stale_days"]


def day(d, ns=0):
    return Instants.from_datetime64(np.array([d], "M8[D]").astype("M8[ns]") + np.timedelta64(ns, "ns"))


INSIDE = Instants.from_datetime64(np.array(["1992-05-01", "2010-06-01", "2020-02-29T12:00"],
                                           "M8[ns]"))
# Three of five: just before the first row, well before it, and just after the last.
OUTSIDE = Instants.from_datetime64(np.concatenate([
    np.array(["1992-04-30T23:59:59.999999999", "1980-01-01", "2010-06-01", "2000-01-01"], "M8[ns]"),
    np.array([TABLE["last_predicted_day"]], "M8[D]").astype("M8[ns]") + np.timedelta64(1, "ns"),
]))
# Both instants between the stale limit and the table's end.
STALE = day(OBSERVED + STALE_DAYS, 1)[[0, 0]]

# Every call that hands out Earth-orientation values, given the call's own action.
CALLS = {
    "gmst": lambda t, eop: t.gmst,
    "ut1_minus_utc": lambda t, eop: t.ut1_minus_utc,
    "two_part_jd ut1": lambda t, eop: t.two_part_jd("ut1", eop=eop),
    "matrix": lambda t, eop: t.matrix("j2000", "itrf", eop=eop),
    "transform": lambda t, eop: t.transform("teme", "itrf", [7000.0, 0, 0], eop=eop),
    "era": lambda t, eop: t.era,
    "dx": lambda t, eop: t.dx,
    "matrix gcrs": lambda t, eop: t.matrix("gcrs", "cirs", eop=eop),
    "transform gcrs": lambda t, eop: t.transform("gcrs", "itrs", [7000.0, 0, 0], eop=eop),
}
KEYWORD_CALLS = ("two_part_jd ut1", "matrix", "transform", "matrix gcrs", "transform gcrs")


@pytest.fixture(autouse=True)
def default_policy():
    yield
    en.set_eop_policy(outside="warn", stale="warn", stale_days=90)


def outside_text():
    return (f"3 of 5 instants lie outside the daily Earth-orientation table "
            f"({TABLE['first_day']} .. {TABLE['last_predicted_day']}); "
            f"the nearest end row is held for them")


def stale_text():
    return (f"2 of 2 instants lie more than {STALE_DAYS} days past the last observed day of "
            f"the Earth-orientation table ({OBSERVED}); their values are predictions")


@pytest.mark.parametrize("name", CALLS)
@pytest.mark.parametrize("instants, text", [(OUTSIDE, outside_text), (STALE, stale_text)],
                         ids=["outside", "stale"])
def test_the_default_warns_once_per_call_naming_the_count_and_the_days(name, instants, text):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        CALLS[name](instants, None)
    assert [(w.category, str(w.message)) for w in caught] == [(en.EopWarning, text())]
    assert issubclass(en.EopWarning, UserWarning) and issubclass(en.EopRangeError, ValueError)


@pytest.mark.parametrize("name, instants, how", [
    (name, instants, how)
    for name in CALLS for instants in (OUTSIDE, STALE)
    for how in ("per call", "process-wide", "with-block")
    # A property takes no keyword: the with-block is its way for one read.
    if how != "per call" or name in KEYWORD_CALLS
])
def test_raise_and_ignore_each_way(name, instants, how):
    rule = "outside" if instants is OUTSIDE else "stale"

    def call(action):
        if how == "per call":
            return CALLS[name](instants[:], action)   # a fresh object: no column kept
        if how == "process-wide":
            en.set_eop_policy(**{rule: action})
            return CALLS[name](instants[:], None)
        with en.eop_policy(**{rule: action}):
            return CALLS[name](instants[:], None)

    with pytest.raises(en.EopRangeError, match=f" of {len(instants)} instants lie"):
        call("raise")
    call("ignore")   # warnings are errors here


@pytest.mark.parametrize("name", CALLS)
def test_inside_the_table_and_within_the_age_nothing_is_said(name):
    en.set_eop_policy(outside="raise", stale="raise")
    CALLS[name](INSIDE, None)
    CALLS[name](day(OBSERVED + STALE_DAYS), None)   # the limit itself is within


@pytest.mark.parametrize("call", [lambda t: t.jd_utc, lambda t: t.jd_tt, lambda t: t.tai_minus_utc,
                                  lambda t: t.two_part_jd("tdb"), lambda t: t.matrix("j2000", "tod"),
                                  lambda t: t.eop_status, lambda t: t[:0].gmst, lambda t: t.cip_x,
                                  lambda t: t.matrix("gcrs", "eme2000")])
def test_what_reads_no_earth_orientation_is_not_checked(call):
    en.set_eop_policy(outside="raise", stale="raise")
    call(OUTSIDE)


def test_the_stale_age_is_a_setting_and_outside_instants_are_not_counted_twice():
    en.set_eop_policy(stale="raise", stale_days=10)
    with pytest.raises(en.EopRangeError, match="1 of 1 instants lie more than 10 days past"):
        day(OBSERVED + 10, 1).gmst
    day(OBSERVED + 10).gmst
    en.set_eop_policy(outside="ignore")
    day(TABLE["last_predicted_day"], 1).gmst   # outside only: the stale rule leaves it
    with pytest.raises(en.EopRangeError, match="1 of 1 instants lie more than 10 days"):
        day(TABLE["last_predicted_day"]).gmst   # the last row's 00:00 is in the table


def test_settings_are_returned_checked_and_restored():
    before = en.set_eop_policy(stale_days=30)
    assert before == {"outside": "warn", "stale": "warn", "stale_days": 90}
    with pytest.raises(RuntimeError):
        with en.eop_policy(outside="ignore", stale="raise"):
            assert en.get_eop_policy() == {"outside": "ignore", "stale": "raise", "stale_days": 30}
            raise RuntimeError
    assert en.get_eop_policy() == {"outside": "warn", "stale": "warn", "stale_days": 30}
    for bad in [dict(outside="loud"), dict(stale=1), dict(stale_days=-1), dict(stale_days=1.5)]:
        with pytest.raises(ValueError, match=next(iter(bad))):
            en.set_eop_policy(**bad)
        with pytest.raises(ValueError, match=next(iter(bad))):
            en.eop_policy(**bad)
    # A bad action is refused even where the call reads no Earth-orientation values.
    for call in [lambda: OUTSIDE.matrix("j2000", "itrf", eop="loud"),
                 lambda: OUTSIDE.matrix("j2000", "tod", eop="loud"),
                 lambda: OUTSIDE.two_part_jd("tt", eop="loud")]:
        with pytest.raises(ValueError, match="eop: 'loud' is not one of 'warn', 'raise', 'ignore'"):
            call()
    assert en.get_eop_policy()["stale_days"] == 30
