#!/usr/bin/env python3
"""Fails when a CTest entry could report itself skipped while one of its tests failed.

An entry of the end-to-end, interop and locale tests runs many tests in one process, some of which
skip where a tool is missing. CTest takes such an entry for skipped when it ends with the entry's
SKIP_RETURN_CODE, which the tests' entry (platform/testing/GoogleTestEntry.cpp) gives only when no
test failed and at least one skipped, the code named in OFFICE_TEST_SKIP_EXIT_CODE. This checks:

1. the probe (platform/testing/probe), registered as the build registers such an entry (the same
   SKIP_RETURN_CODE and OFFICE_TEST_SKIP_EXIT_CODE, copied from it) and run by CTest: one skipped
   and one failed test fail the entry and the run; a skipped and a passed one make it skipped; a
   passed one passes it;
2. the build's registration: no entry reads its output for a skip (SKIP_REGULAR_EXPRESSION), and
   every entry with a SKIP_RETURN_CODE tells its tests' entry that code.

Usage: skip-reports.py CTEST BUILD_DIR PROBE
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PROBE_CASES = [
    # (name, the probe's tests, what CTest must report, whether the run must fail)
    ("skipped_beside_failed", "TdxSkipReportProbe.Skips:TdxSkipReportProbe.Fails", "fail", True),
    ("skipped_beside_passed", "TdxSkipReportProbe.Skips:TdxSkipReportProbe.Passes", "notrun", False),
    ("passed", "TdxSkipReportProbe.Passes", "run", False),
]


def registered_tests(ctest, build_dir):
    shown = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build_dir], check=True,
                           capture_output=True, text=True)
    return json.loads(shown.stdout)["tests"]


def properties_of(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def skip_exit_code(environment):
    for entry in environment:
        name, _, value = entry.partition("=")
        if name == "OFFICE_TEST_SKIP_EXIT_CODE":
            return value
    return None


def check_registration(tests):
    """The faults of the build's registration, and the skip code its entries share."""
    faults, codes = [], set()
    for test in tests:
        props = properties_of(test)
        if "SKIP_REGULAR_EXPRESSION" in props:
            faults.append(f"{test['name']}: reads its output for a skip (SKIP_REGULAR_EXPRESSION "
                          f"{props['SKIP_REGULAR_EXPRESSION']}); use office_test_reports_skips")
        if "SKIP_RETURN_CODE" in props:
            code = str(props["SKIP_RETURN_CODE"])
            told = skip_exit_code(props.get("ENVIRONMENT", []))
            if told != code:
                faults.append(f"{test['name']}: SKIP_RETURN_CODE {code} but OFFICE_TEST_SKIP_EXIT_CODE "
                              f"{told}; use office_test_reports_skips")
            codes.add(code)
    if not codes:
        faults.append("no entry reports its skips through SKIP_RETURN_CODE")
    return faults, codes


def cmake_string(text):
    return '"' + re.sub(r'([\\"$;])', r"\\\1", text) + '"'


def check_probe(ctest, probe, code):
    """The probe's cases run by CTest, registered with the skip code the build's entries use."""
    faults = []
    with tempfile.TemporaryDirectory(prefix="skip-reports-") as scratch:
        lines = []
        for name, tests, _, _ in PROBE_CASES:
            lines.append(f"add_test({name} {cmake_string(probe)} {cmake_string('--gtest_filter=' + tests)})")
            lines.append(f"set_tests_properties({name} PROPERTIES SKIP_RETURN_CODE {code} "
                         f"ENVIRONMENT {cmake_string('OFFICE_TEST_SKIP_EXIT_CODE=' + code)})")
        with open(os.path.join(scratch, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        for name, _, expected, fails in PROBE_CASES:
            junit = os.path.join(scratch, f"{name}.xml")
            run = subprocess.run([ctest, "--test-dir", scratch, "-R", f"^{name}$", "--output-junit", junit],
                                 capture_output=True, text=True)
            status = None
            if os.path.exists(junit):
                for case in ElementTree.parse(junit).getroot().iter("testcase"):
                    if case.get("name") == name:
                        status = case.get("status")
            if status != expected:
                faults.append(f"the probe's {name}: CTest reports {status!r}, not {expected!r}\n{run.stdout}")
            if (run.returncode != 0) != fails:
                faults.append(f"the probe's {name}: the CTest run {'passed' if fails else 'failed'}\n{run.stdout}")
    return faults


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    ctest, build_dir, probe = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    faults, codes = check_registration(registered_tests(ctest, build_dir))
    if len(codes) > 1:
        faults.append(f"the entries use several skip codes: {sorted(codes)}")
    for code in sorted(codes)[:1]:
        faults += check_probe(ctest, probe, code)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("skip reports: an entry could read skipped with a failed test in it", file=sys.stderr)
        return 1
    print(f"skip reports: an entry with a failed test fails, skipped ones end with {sorted(codes)[0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
