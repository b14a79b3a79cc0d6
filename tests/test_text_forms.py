"""str() and repr() of DateTime and TimeDelta: the stored fields as they stand."""

import pytest

import epochra
from epochra import DateTime, TimeDelta

INT32_MIN = -(2**31)


@pytest.mark.parametrize("value, text", [
    (DateTime(2020, 1, 2, 3, 4, 5, 6), "2020-1-2 3:4:5.6"),
    (DateTime(2020, 12, 31, 23, 59, 59, 500_000_000), "2020-12-31 23:59:59.500000000"),
    (DateTime(2020, 1, 1), "2020-1-1 0:0:0.0"),
    (DateTime(2020, 1, 1, 0, 0, 0, 5), "2020-1-1 0:0:0.5"),        # the count, not a fraction
    (DateTime(2020, 3, 1) - epochra.seconds(1), "2020-3-1 0:0:-1.0"),
    (DateTime(INT32_MIN, 1, 1), "-2147483648-1-1 0:0:0.0"),
    (TimeDelta(), "0Y 0M 0D 0h 0m 0s 0ns"),
    (TimeDelta(days=-3, hours=5), "0Y 0M -3D 5h 0m 0s 0ns"),
    (TimeDelta(1, 2, 3, 4, 5, 6, 7), "1Y 2M 3D 4h 5m 6s 7ns"),
    (TimeDelta(nanoseconds=INT32_MIN), "0Y 0M 0D 0h 0m 0s -2147483648ns"),
])
def test_str_and_repr(value, text):
    assert str(value) == text
    prefix = "<DateTime: " if isinstance(value, DateTime) else "<TimeDelta: "
    assert repr(value) == prefix + text + ">"
    assert f"{value}" == text


def test_forms_show_fields_written_after_construction():
    d = DateTime(2020, 1, 1)
    d.minute = 75
    assert str(d) == "2020-1-1 0:75:0.0"
    t = TimeDelta()
    t.months = 12
    assert repr(t) == "<TimeDelta: 0Y 12M 0D 0h 0m 0s 0ns>"
