#!/usr/bin/env python3
"""Fails on a call that passes two or more literal flags (true, false) without naming them.

`Paint(true, false)` says nothing to its reader; `Paint(/*AFill=*/true, /*AStroke=*/false)` does. A
single flag (SetVisible(false)) reads well enough alone. The literals come from two readers of the
compiled code, over the compile commands of a file-by-file configuration (never built):

- clang-tidy's bugprone-argument-comment, which names the parameter of every literal it sees in a
  source or in one of our headers a source includes; it passes over the standard library's
  functions, calls of a lambda and arguments that go to a parameter pack;
- clang-query for what it passes over: calls of a lambda (the parameter named from the lambda's
  own list), and std::make_unique (named from the constructor it calls) or another standard
  function that hands its arguments on (make_shared, emplace, emplace_back: named by hand).

The literals are counted per call, whatever lines the call spans, and only in the files and folders
asked about (their headers included; a header asked about alone is read through its own source).
--fix writes the names in (/*AName=*/true) where they are known and lists the calls whose names
must be written by hand.

Usage: named-flags.py [--fix] ROOT BUILD_DIR JOBS PATH...
"""

import concurrent.futures
import os
import re
import subprocess
import sys

TIDY_CONFIG = ('{Checks: "-*,bugprone-argument-comment", CheckOptions: '
               '[{key: bugprone-argument-comment.CommentBoolLiterals, value: true}]}')
FLAG = r'ignoringImplicit(cxxBoolLiteral().bind("flag"))'
QUERIES = [
    # A lambda's call: its operator() has the lambda's parameters.
    f'm cxxOperatorCallExpr(callee(cxxMethodDecl(ofClass(cxxRecordDecl(isLambda())))), '
    f'forEachArgumentWithParam({FLAG}, parmVarDecl().bind("param")))',
    # std::make_unique: the constructor its new-expression calls.
    f'm callExpr(callee(functionDecl(hasName("::std::make_unique"), hasDescendant(cxxNewExpr(has('
    f'cxxConstructExpr(hasDeclaration(cxxConstructorDecl().bind("ctor")))))))), '
    f'forEachArgumentWithParam({FLAG}, parmVarDecl()))',
    # Other standard functions that hand their arguments on to a constructor.
    f'm callExpr(callee(functionDecl(hasAnyName("::std::make_shared", "::std::allocate_shared", "emplace", '
    f'"emplace_back", "emplace_front", "try_emplace", "emplace_hint"), isInStdNamespace())), '
    f'forEachArgumentWithParam({FLAG}, parmVarDecl()))',
]

TIDY_MISSING = re.compile(r"^(?P<path>/[^:]+):(?P<line>\d+):(?P<col>\d+): warning: argument comment missing "
                          r"for literal argument '(?P<name>[^']+)'")
TIDY_ERROR = re.compile(r"^/[^:]+:\d+:\d+: error: .*\[clang-diagnostic-error\]")
QUERY_BINDING = re.compile(r'^(?P<path>/[^:]+):(?P<line>\d+):(?P<col>\d+): note: "(?P<node>\w+)" binds here')
TOKEN = re.compile(rb'//[^\n]*|/\*.*?\*/|(?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)"'
                   rb'|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"|(?<![0-9A-Za-z_])\'(?:\\.|[^\'\\\n])+\''
                   rb'|[A-Za-z_][A-Za-z0-9_]*|\S', re.S)
IDENTIFIER = re.compile(rb"[A-Za-z_][A-Za-z0-9_]*")


class Source:
    """A file's bytes, its tokens, and for each opening bracket the closing one."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.line_starts = [0] + [m.end() for m in re.finditer(rb"\n", self.data)]
        self.tokens = [(m.start(), m.group(0)) for m in TOKEN.finditer(self.data)]
        self.starts = [start for start, _ in self.tokens]
        self.closing = {}
        stack = []
        for i, (_, text) in enumerate(self.tokens):
            if text in (b"(", b"{", b"["):
                stack.append(i)
            elif text in (b")", b"}", b"]") and stack:
                self.closing[stack.pop()] = i

    def offset(self, line, column):
        return self.line_starts[line - 1] + column - 1

    def place(self, offset):
        line = max(i for i, start in enumerate(self.line_starts) if start <= offset)
        return line + 1, offset - self.line_starts[line] + 1

    def token_at(self, offset):
        lo, hi = 0, len(self.starts)
        while lo < hi:
            mid = (lo + hi) // 2
            if self.starts[mid] < offset:
                lo = mid + 1
            else:
                hi = mid
        return lo if lo < len(self.starts) and self.starts[lo] == offset else None

    def enclosing_call(self, index):
        """The token index of the innermost bracket around token INDEX that opens an argument list."""
        best = None
        for open_index, close_index in self.closing.items():
            if open_index < index < close_index and (best is None or open_index > best):
                if self.tokens[open_index][1] in (b"(", b"{"):
                    best = open_index
        return best

    def arguments(self, open_index):
        """The arguments of the list opened at OPEN_INDEX, each as its tokens' index range."""
        close_index = self.closing[open_index]
        arguments, first, i = [], open_index + 1, open_index + 1
        while i < close_index:
            text = self.tokens[i][1]
            if i in self.closing:
                i = self.closing[i] + 1
                continue
            if text == b",":
                arguments.append((first, i))
                first = i + 1
            i += 1
        if first < close_index:
            arguments.append((first, close_index))
        return arguments

    def named(self, index):
        """Whether the literal at token INDEX carries a comment before it."""
        return index > 0 and self.tokens[index - 1][1].startswith(b"/*")

    def parameter_name(self, offset):
        """The name a parameter declared from OFFSET on gives itself (the last identifier before a
        default value or the end of the declaration)."""
        index = self.token_at(offset)
        if index is None:
            return None
        name, names, depth = None, 0, 0
        while index < len(self.tokens):
            text = self.tokens[index][1]
            if text in (b"(", b"[", b"{", b"<"):
                depth += 1
            elif text in (b")", b"]", b"}", b">"):
                if depth == 0:
                    break
                depth -= 1
            elif depth == 0 and text in (b",", b"=", b";"):
                break
            elif depth == 0 and IDENTIFIER.fullmatch(text):
                name = text.decode()
                names += 1
            index += 1
        # A lone identifier is the type of a parameter left unnamed.
        return name if names >= 2 else None

    def constructor_parameters(self, offset):
        """The names of a constructor's parameters declared from OFFSET on; none where OFFSET
        does not start a parameter list's declaration (an inherited constructor's using)."""
        index = self.token_at(offset)
        if index is None:
            return None
        while index < len(self.tokens) and self.tokens[index][1] != b"(":
            if self.tokens[index][1] in (b";", b"{", b"="):
                return None
            index += 1
        if index >= len(self.tokens) or index not in self.closing:
            return None
        return [self.parameter_name(self.tokens[first][0]) for first, _ in self.arguments(index)]


def chunks(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def run_all(commands, jobs):
    def run(command):
        return subprocess.run(command, capture_output=True, text=True, errors="replace").stdout

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(run, commands))


def main():
    arguments = sys.argv[1:]
    fix = bool(arguments) and arguments[0] == "--fix"
    if fix:
        arguments = arguments[1:]
    if len(arguments) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root, build_dir, jobs, paths = os.path.realpath(arguments[0]), arguments[1], int(arguments[2]), arguments[3:]
    tracked = subprocess.run(["git", "-C", root, "ls-files", "--", *paths], check=True, capture_output=True,
                             text=True).stdout.split()
    # Test code (the tests/, gui/ and interop/ folders) is configured only with the tests, which
    # this configuration leaves out: clang would read it without the definitions it is built with.
    # A header asked about alone is read through its own source, where it has one.
    for header in [f for f in tracked if f.endswith(".h")]:
        own = header[:-2] + ".cpp"
        if own not in tracked and os.path.exists(os.path.join(root, own)):
            tracked.append(own)
    sources = [os.path.join(root, f) for f in tracked
               if f.endswith(".cpp") and not re.search(r"/(tests|gui|interop)/", f)]
    if not sources:
        print(f"tidy: no sources in {' '.join(paths)}", file=sys.stderr)
        return 2
    # What is reported: the files asked about, and the headers under the folders asked about.
    asked = [os.path.join(root, os.path.normpath(p)).rstrip("/") for p in paths]

    def is_asked(path):
        path = os.path.realpath(path)
        return any(path == a or path.startswith(a + "/") for a in asked) and "/build/" not in path[len(root):]

    header_filter = "^(" + "|".join(re.escape(a) + "(/|$)" for a in asked) + ")"
    tidy_runs = [["clang-tidy", "-p", build_dir, "--quiet", f"--config={TIDY_CONFIG}",
                  f"--header-filter={header_filter}", *group] for group in chunks(sources, 4)]
    query_runs = [["clang-query", "-p", build_dir, "-c", "set output diag", "-c", "set bind-root false",
                   *[x for q in QUERIES for x in ("-c", q)], *group] for group in chunks(sources, 4)]
    outputs = run_all(tidy_runs + query_runs, jobs)
    tidy_output, query_output = outputs[:len(tidy_runs)], outputs[len(tidy_runs):]

    files = {}

    def source(path):
        path = os.path.realpath(path)
        if path not in files:
            files[path] = Source(path)
        return files[path]

    unreadable = set()
    # (path, literal offset) -> the parameter's name, or None where it must be written by hand.
    literals = {}
    for output in tidy_output:
        for line in output.splitlines():
            if TIDY_ERROR.match(line):
                unreadable.add(line[len(root) + 1:] if line.startswith(root) else line)
            found = TIDY_MISSING.match(line)
            if found and is_asked(found["path"]):
                src = source(found["path"])
                literals[(os.path.realpath(found["path"]), src.offset(int(found["line"]), int(found["col"])))] = \
                    found["name"]
    for output in query_output:
        for match in re.split(r"\nMatch #\d+:\n", "\n" + output)[1:]:
            nodes = {}
            for line in match.splitlines():
                bound = QUERY_BINDING.match(line)
                if bound:
                    nodes[bound["node"]] = (bound["path"], int(bound["line"]), int(bound["col"]))
            if "flag" not in nodes or not is_asked(nodes["flag"][0]):
                continue
            path, line, column = nodes["flag"]
            src = source(path)
            key = (os.path.realpath(path), src.offset(line, column))
            index = src.token_at(key[1])
            if key in literals or index is None or src.named(index):
                continue
            name = None
            if "param" in nodes:
                param_path, param_line, param_column = nodes["param"]
                param_src = source(param_path)
                name = param_src.parameter_name(param_src.offset(param_line, param_column))
            elif "ctor" in nodes:
                ctor_path, ctor_line, ctor_column = nodes["ctor"]
                ctor_src = source(ctor_path)
                names = ctor_src.constructor_parameters(ctor_src.offset(ctor_line, ctor_column))
                call = src.enclosing_call(index)
                position = next((n for n, (first, last) in enumerate(src.arguments(call)) if first <= index < last),
                                None) if call is not None else None
                if names and position is not None and position < len(names):
                    name = names[position]
            literals[key] = name

    # The literals per call: the innermost argument list around each.
    calls = {}
    for (path, offset), name in literals.items():
        src = source(path)
        index = src.token_at(offset)
        call = src.enclosing_call(index) if index is not None else None
        if call is None:
            continue
        calls.setdefault((path, call), []).append((offset, name))
    found = sorted((path, call, sorted(items)) for (path, call), items in calls.items() if len(items) >= 2)

    def describe(path, call, items):
        src = source(path)
        line, column = src.place(src.tokens[call][0])
        places = " ".join("%d:%d:%s" % (*src.place(offset), name or "?") for offset, name in items)
        return f"{os.path.relpath(path, root)}:{line}:{column}: {places}"

    if unreadable:
        print("\n".join(sorted(unreadable)), file=sys.stderr)
        print("tidy: clang could not compile the code above, so its calls went unchecked", file=sys.stderr)
        if not fix:
            return 1
    if not found:
        print("tidy: no call passes two or more literal flags without their names")
        return 1 if unreadable else 0
    if not fix:
        for path, call, items in found:
            print(describe(path, call, items), file=sys.stderr)
        print("tidy: the calls above pass two or more literal flags without naming them (build.sh tidy --fix;"
              " '?': a name to write by hand)", file=sys.stderr)
        return 1
    by_hand = []
    for path in sorted({path for path, _, _ in found}):
        data = source(path).data
        edits = sorted(((offset, name) for p, _, items in found if p == path for offset, name in items if name),
                       reverse=True)
        for offset, name in edits:
            data = data[:offset] + f"/*{name}=*/".encode() + data[offset:]
        with open(path, "wb") as f:
            f.write(data)
    for path, call, items in found:
        if any(name is None for _, name in items):
            by_hand.append(describe(path, call, items))
    print(f"tidy: named the flags of {len(found) - len(by_hand)} calls; run clang-format over the files")
    if by_hand:
        print("\n".join(by_hand), file=sys.stderr)
        print("tidy: the calls above hand their flags on to a parameter whose name clang does not give: "
              "name them by hand", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
