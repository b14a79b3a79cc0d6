#!/usr/bin/env python3
"""Bring the built-in Earth-orientation and leap-second tables up to date from IERS files.

    python tools/update_tables.py --finals finals2000A.all --leap-seconds Leap_Second.dat
    python tools/update_tables.py --astropy-iers-data      # both files from that installed package
    python tools/update_tables.py ... --observed-only      # leave out the predictions
    python tools/update_tables.py --recover                # finish an interrupted update only

Daily values come from the IERS fixed-width format of finals2000A.all,
finals2000A.data or finals2000A.daily: the Bulletin A polar motion (columns
19-27 and 38-46, arcseconds), UT1 - UTC (columns 59-68, seconds), the
celestial pole offsets dX and dY with respect to IAU 2000A (columns 98-106 and
117-125, milliarcseconds) and their flags (column 17 for the pole, 58 for UT1,
96 for dX and dY: I for an IERS value, P for a prediction).  Leap seconds come
from the IERS Leap_Second.dat or from the NTP leap-seconds.list that operating
systems ship; either must not have expired.

The update appends to data/eop_daily.csv and data/leap_seconds.csv, brings
data/celestial_pole_offsets.csv to the same days as the daily table, records
where the values came from in data/provenance.csv and regenerates src/data/ as
tools/generate_tables.py does.  Rows marked observed are history and are never
changed; rows that an earlier run appended as predicted (or, for dX and dY,
held) are replaced by the file's newer values.

The input files come from outside and are read as hostile: only regular files
of a bounded size, numbers only within their fixed columns and with a bounded
count of digits, dates only when they exist.  Every input is checked before
anything is written; a refusal is one line on stderr, "FILE, line N: fault"
(or "FILE: fault"), and exit status 1.

Two runs never overlap: a run holds a lock on data/.update_tables.lock, and a
second one refuses, naming the first.  The files are replaced as one set: each
new file is written whole beside the old one, then a journal listing them is
put in place, then they are renamed over the old ones, then the journal is
removed.  A run killed at any moment leaves either the journal, which the next
run (or --recover) follows to the end, or only temporaries, which it removes:
data/ and src/data/ are always the old set or the new one, never a mixture.
"""

from __future__ import annotations

import argparse
import contextlib
import csv
import dataclasses
import datetime
import decimal
import fcntl
import importlib.metadata
import importlib.util
import io
import json
import os
import pathlib
import re
import stat
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate_tables  # noqa: E402

# The reading, checking and merging of the IERS files is shared with the
# installed module (epochra_numpy.load_tables), which ships it.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "src" / "python"))
from epochra_iers import (  # noqa: E402
    OFFSET_STATUSES,
    FINALS_MAX_BYTES,
    Refused,
    OffsetRow,
    DailyRow,
    LeapEntry,
    date_of,
    mjd_of,
    read_regular_file,
    field,
    read_finals,
    read_leap_seconds,
    read_daily_table,
    read_offsets_table,
    read_leap_table,
    merge_leap_seconds,
    tai_minus_utc,
    check_ut1_steps,
    check_daily_changes,
    Update,
    merge_daily,
    merge_offsets,
    check_offsets,
    offsets_fields,
    offsets_csv,
    daily_csv,
    leap_csv,
    astropy_iers_data_files,
    Tables,
    merge_files,
)


ROOT = pathlib.Path(__file__).resolve().parent.parent
# The lock, the journal and the temporaries of a run.
LOCK_NAME = ".update_tables.lock"
JOURNAL_NAME = ".update_tables.journal"
TEMPORARY_SUFFIX = ".update-tmp"
# Tests stop the tool at a named write step (write-N, journal, rename-N,
# unjournal) as a kill would, with this exit status.
STOP_VARIABLE = "EPOCHRA_UPDATE_STOP_AFTER"
STOPPED_STATUS = 75


def provenance_csv(finals: pathlib.Path, leap_file: pathlib.Path, package: tuple[str, str] | None,
                   run_date: datetime.date) -> str:
    """data/provenance.csv: the files' names (not their paths, which are of
    one machine), the package that held them and the date of the run."""
    name, version = package or ("", "")
    names = "; ".join(os.fsencode(path.name).decode("utf-8", "replace")
                      for path in (finals, leap_file))
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["field", "value"])
    writer.writerows([["source_file", names], ["source_package", name],
                      ["source_package_version", version], ["updated", run_date.isoformat()]])
    return out.getvalue()


# --- one run at a time, and one set of files --------------------------------

@contextlib.contextmanager
def exclusive(data_dir: pathlib.Path):
    """Hold the lock of data_dir for the whole run, or refuse, naming the run
    that holds it.  flock belongs to the open file, so the kernel releases it
    when a run ends in any way, a kill included: a lock is never stale."""
    path = data_dir / LOCK_NAME
    try:
        descriptor = os.open(path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC | os.O_NOFOLLOW, 0o644)
    except OSError as error:
        raise Refused(path, None, f"cannot be opened ({error.strerror})") from None
    try:
        try:
            fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            holder = os.read(descriptor, 200).decode("ascii", "replace").strip()
            raise Refused(path, None, f"another update is running ({holder or 'just starting'}); "
                                      "wait until it ends") from None
        started = datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")
        os.ftruncate(descriptor, 0)
        os.write(descriptor, f"pid {os.getpid()}, started {started}\n".encode("ascii"))
        yield
    finally:
        os.close(descriptor)


def temporary_of(path: pathlib.Path) -> pathlib.Path:
    """The name under which the new text of path is written, beside it."""
    return path.with_name(f".{path.name}{TEMPORARY_SUFFIX}")


def stop_after(step: str) -> None:
    """For the tests: end the process here as a kill would."""
    if os.environ.get(STOP_VARIABLE) == step:
        os._exit(STOPPED_STATUS)


def sync_folder(folder: pathlib.Path) -> None:
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(descriptor)
    finally:
        os.close(descriptor)


def write_temporary(path: pathlib.Path, text: str) -> pathlib.Path:
    """The text, whole and on disk, in the temporary beside path, mode 0644
    whatever the umask: the tables are read by everyone who builds."""
    temporary = temporary_of(path)
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC
                         | os.O_NOFOLLOW, 0o644)
    with os.fdopen(descriptor, "wb") as f:
        os.fchmod(f.fileno(), 0o644)
        f.write(text.encode("utf-8"))
        f.flush()
        os.fsync(f.fileno())
    return temporary


def replace_all(changed: dict[pathlib.Path, str], data_dir: pathlib.Path) -> None:
    """Replace the files as one set.  Until the journal is in place a kill
    leaves the old set (and temporaries, which the next run removes); from
    then on the next run completes the renames the journal lists."""
    if not changed:
        return
    journal = data_dir / JOURNAL_NAME
    try:
        for number, (path, text) in enumerate(changed.items(), 1):
            write_temporary(path, text)
            stop_after(f"write-{number}")
        listing = {"files": [[str(temporary_of(path)), str(path)] for path in changed]}
        write_temporary(journal, json.dumps(listing, indent=1) + "\n")
        for folder in {path.parent for path in changed}:
            sync_folder(folder)
    except BaseException:
        for path in [*changed, journal]:
            temporary_of(path).unlink(missing_ok=True)
        raise
    os.replace(temporary_of(journal), journal)
    sync_folder(data_dir)
    stop_after("journal")
    finish_journal(journal, [(temporary_of(path), path) for path in changed])


def finish_journal(journal: pathlib.Path, renames: list[tuple[pathlib.Path, pathlib.Path]]) -> None:
    """Rename what the journal lists into place (a temporary already gone was
    renamed before), then remove the journal."""
    for number, (temporary, path) in enumerate(renames, 1):
        if temporary.exists():
            os.replace(temporary, path)
        stop_after(f"rename-{number}")
    for folder in {path.parent for _, path in renames}:
        sync_folder(folder)
    journal.unlink()
    sync_folder(journal.parent)
    stop_after("unjournal")


def recover(data_dir: pathlib.Path, output_dir: pathlib.Path, out) -> None:
    """Bring back one consistent set after a run that was killed: complete
    the journal if there is one, then remove stray temporaries."""
    journal = data_dir / JOURNAL_NAME
    if journal.exists() or journal.is_symlink():
        renames = read_journal(journal, data_dir, output_dir)
        finish_journal(journal, renames)
        print(f"{journal}: completed an interrupted update: "
              + ", ".join(path.name for _, path in renames), file=out)
    stray = [path for folder in (data_dir, output_dir) if folder.is_dir()
             for path in folder.glob(f".*{TEMPORARY_SUFFIX}")]
    for path in stray:
        path.unlink()
    if stray:
        print(f"removed {len(stray)} temporary files of an interrupted update (it had written "
              "nothing): " + ", ".join(str(path) for path in stray), file=out)


def read_journal(journal, data_dir, output_dir) -> list[tuple[pathlib.Path, pathlib.Path]]:
    """The renames a journal lists, each a temporary of this tool's naming
    beside a file of data_dir or output_dir."""
    folders = {data_dir.resolve(), output_dir.resolve()}
    try:
        listing = json.loads(read_regular_file(journal, 2**16))
        renames = [(pathlib.Path(temporary), pathlib.Path(path))
                   for temporary, path in listing["files"]]
    except (ValueError, TypeError, KeyError):
        renames = None
    if renames is None or any(temporary != temporary_of(path) or path.parent.resolve() not in folders
                              for temporary, path in renames):
        raise Refused(journal, None, "damaged: it does not list this tool's temporaries beside "
                                     f"the files of {data_dir} and {output_dir}; compare them "
                                     "with the last commit before removing it")
    return renames


# --- the update -----------------------------------------------------------

def update(finals: pathlib.Path, leap_file: pathlib.Path, data_dir: pathlib.Path,
           output_dir: pathlib.Path, today: datetime.date, observed_only: bool = False,
           out=sys.stdout, package: tuple[str, str] | None = None,
           run_date: datetime.date | None = None) -> Update:
    """Check everything, then write the changed tables and sources; see the module text."""
    with exclusive(data_dir):
        recover(data_dir, output_dir, out)
        return checked_update(finals, leap_file, data_dir, output_dir, today, observed_only, out,
                              package, run_date)


def checked_update(finals, leap_file, data_dir, output_dir, today, observed_only, out, package,
                   run_date) -> Update:
    eop_path, leap_path = data_dir / "eop_daily.csv", data_dir / "leap_seconds.csv"
    offsets_path = data_dir / "celestial_pole_offsets.csv"
    table = read_daily_table(eop_path)
    offsets_table = read_offsets_table(offsets_path, table)
    leap_table = read_leap_table(leap_path)
    tables = Tables(table, offsets_table, leap_table, eop_path)
    merged = merge_files(tables, finals, leap_file, today, observed_only)
    result, rows, entries, expires = merged.update, merged.rows, merged.entries, merged.expires
    leaps = result.leaps

    def current(path):
        return path.read_text(encoding="utf-8") if path.exists() else None
    texts = {eop_path: daily_csv(result.daily), offsets_path: offsets_csv(result.offsets),
             leap_path: leap_csv(current(leap_path), leap_table, leaps)}
    # The provenance changes with the tables only: a run that brings nothing
    # new leaves the date of the update that did.
    if any(current(path) != text for path, text in texts.items()):
        run_date = run_date or datetime.datetime.now(datetime.timezone.utc).date()
        texts[data_dir / "provenance.csv"] = provenance_csv(finals, leap_file, package, run_date)
    # The sources are generated from the new CSV text before anything is
    # written, so a table the generator would refuse stops the update here.
    with tempfile.TemporaryDirectory() as staging:
        staging_dir = pathlib.Path(staging)
        for path in sorted({*data_dir.glob("*.csv"), *texts}):
            source = texts.get(path)
            (staging_dir / path.name).write_text(source if source is not None
                                                 else current(path) or "", encoding="utf-8")
        try:
            sources = generate_tables.generate(staging_dir)
        except (AssertionError, ValueError, IndexError, KeyError) as error:
            raise Refused(data_dir, None, f"the generator refuses the updated tables: "
                                          f"{error!r}") from None
    texts.update({output_dir / name: text for name, text in sources.items()})
    changed = {path: text for path, text in texts.items() if current(path) != text}
    replace_all(changed, data_dir)
    report(out, finals, leap_file, rows, entries, expires, result, observed_only, bool(changed))
    return result


def report(out, finals, leap_file, rows, entries, expires, result: Update, observed_only,
           written: bool) -> None:
    def day(mjd):
        return f"{date_of(mjd).isoformat()} (MJD {mjd})"
    observed = [row for row in rows if row.status == "observed"]
    predicted = [row for row in rows if row.status == "predicted"]
    print(f"{finals}: {day(rows[0].mjd)} .. {day(rows[-1].mjd)}; observed values to "
          f"{day(observed[-1].mjd) if observed else 'none'}, predicted to "
          f"{day(predicted[-1].mjd) if predicted else 'none'}", file=out)
    print(f"{leap_file}: {len(entries)} entries, the last {date_of(entries[-1].mjd)} "
          f"(TAI - UTC {entries[-1].tai_minus_utc} s); expires {expires.isoformat()}", file=out)
    if result.differing:
        print(f"kept the table's values on {result.differing} of the {result.compared} days it "
              f"already held where the file differs beyond rounding (at most "
              f"{result.worst[0]:.6f} arcsec in x, {result.worst[1]:.6f} arcsec in y, "
              f"{result.worst[2]:.7f} s in UT1 - UTC)", file=out)
    table = result.daily
    last_observed = [row for row in table if row.status == "observed"][-1]
    holds = (f"observed to {day(last_observed.mjd)}, "
             + (f"predicted to {day(table[-1].mjd)}" if table[-1].status == "predicted"
                else "no predictions" + (" (--observed-only)" if observed_only else ""))
             + f"; {len(table)} rows")
    if not written:
        print(f"nothing changed: the tables already hold these values; eop_daily.csv {holds}",
              file=out)
        return
    print(f"eop_daily.csv: added {result.added - result.replaced} days; rewrote the "
          f"{result.replaced} days held as predictions, {result.revised} of them with new values "
          f"or as observed; {holds}", file=out)
    offsets = result.offsets
    spans = [f"{status} to {day(last.mjd)}" for status in OFFSET_STATUSES
             for last in [next((row for row in reversed(offsets) if row.status == status), None)]
             if last is not None]
    print(f"celestial_pole_offsets.csv: dX and dY {', '.join(spans)}; {len(offsets)} rows",
          file=out)
    print(f"leap_seconds.csv: added {result.new_leaps} leap seconds; TAI - UTC "
          f"{result.leaps[-1].tai_minus_utc} s from {date_of(result.leaps[-1].mjd)}", file=out)



def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--finals", type=pathlib.Path,
                        help="daily values: finals2000A.all, finals2000A.data or "
                             "finals2000A.daily")
    parser.add_argument("--leap-seconds", type=pathlib.Path,
                        help="Leap_Second.dat (IERS) or leap-seconds.list (NTP)")
    parser.add_argument("--astropy-iers-data", action="store_true",
                        help="take both files from the installed astropy-iers-data package")
    parser.add_argument("--observed-only", action="store_true",
                        help="append IERS values only, no predictions")
    parser.add_argument("--recover", action="store_true",
                        help="only complete or undo an interrupted update, then stop")
    parser.add_argument("--today", type=datetime.date.fromisoformat,
                        default=datetime.datetime.now(datetime.timezone.utc).date(),
                        help="the date against which the leap-second list's expiry is checked "
                             "(YYYY-MM-DD, default: today, UTC)")
    parser.add_argument("--data-dir", type=pathlib.Path, default=ROOT / "data")
    parser.add_argument("--output-dir", type=pathlib.Path, default=ROOT / "src" / "data")
    args = parser.parse_args(argv)
    package = None
    try:
        if args.recover:
            with exclusive(args.data_dir):
                recover(args.data_dir, args.output_dir, sys.stdout)
            return 0
        if args.astropy_iers_data:
            if args.finals or args.leap_seconds:
                parser.error("--astropy-iers-data takes the place of --finals and --leap-seconds")
            args.finals, args.leap_seconds, version = astropy_iers_data_files()
            package = ("astropy-iers-data", version)
            print(f"astropy-iers-data {version}: {args.finals.parent}")
        elif not (args.finals and args.leap_seconds):
            parser.error("give --finals and --leap-seconds, or --astropy-iers-data")
        update(args.finals, args.leap_seconds, args.data_dir, args.output_dir, args.today,
               args.observed_only, package=package)
    except Refused as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        # A fault of the machine rather than of the input (a full disk, a
        # folder without write permission): one line, too.
        print(f"{error.filename or 'update_tables'}: {error.strerror or error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
