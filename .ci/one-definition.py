#!/usr/bin/env python3
"""Fails when one program would hold two definitions of a class, struct, union, enumeration or
inline function under one qualified name.

The linker keeps one copy of each inline symbol (vtables, typeinfo, inline functions) and throws
the others away without a word, so two classes that share a name run on whichever vtable the link
order gives. The compiler only sees this under link-time optimisation; this reads the sources
instead: every definition at namespace scope outside an anonymous namespace, by its qualified name
(and, for a function, its parameter types).

A test binary, a benchmark and each program is one program; the libraries link into all of them,
so a library's definition clashes with any other, and those of two test folders clash with nobody.

Usage: one-definition.py [ROOT]   (the tracked sources under ROOT, else every .h and .cpp in it)
"""

import os
import re
import subprocess
import sys

# Strings (raw ones first: their text may hold quotes and braces), character literals, comments.
LEXEMES = re.compile(
    r'(?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)"'
    r'|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"'
    r"|(?<![0-9A-Fa-f])(?:u8|[uUL])?'(?:\\.|[^'\\\n])+'"
    r"|//[^\n]*"
    r"|/\*.*?\*/",
    re.S,
)
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\[\[|\]\]|\S")
KEYWORDS = {"class", "struct", "union"}
SPECIFIERS = {"final", "alignas", "__attribute__", "[["}


def blank(match):
    # Keeps the line breaks so that a definition is reported on its own line.
    text = match.group(0)
    if text.endswith(('"', "'")) and "\n" not in text:
        return '""'
    return re.sub(r"[^\n]", " ", text)


def stripped(text):
    return DIRECTIVE.sub(blank, LEXEMES.sub(blank, text))


def skip_angles(head, i):
    """Index after the balanced <...> that starts at head[i]."""
    depth = 0
    while i < len(head):
        t = head[i]
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in ("(", ")") and depth == 0:
            return i
        i += 1
    return i


def strip_templates(head):
    out = []
    i = 0
    templated = False
    while i < len(head):
        if head[i] == "template" and i + 1 < len(head) and head[i + 1] == "<":
            i = skip_angles(head, i + 1)
            templated = True
            continue
        out.append(head[i])
        i += 1
    return out, templated


def class_name(head):
    """The qualified name a class head defines, or None."""
    if not head or head[0] not in KEYWORDS:
        return None
    i = 1
    while i < len(head):
        if head[i] == "[[":
            while i < len(head) and head[i] != "]]":
                i += 1
            i += 1
        elif head[i] in ("alignas", "__attribute__") and i + 1 < len(head) and head[i + 1] == "(":
            depth = 0
            i += 1
            while i < len(head):
                depth += head[i] == "("
                depth -= head[i] == ")"
                i += 1
                if depth == 0:
                    break
        else:
            break
    name = []
    while i < len(head) and (re.match(r"[A-Za-z_]\w*$", head[i]) or head[i] == "::"):
        if head[i] in SPECIFIERS:
            break
        name.append(head[i])
        i += 1
    if not name or name[-1] == "::":
        return None
    if i < len(head) and head[i] == "<":  # a specialisation: its arguments are part of its name
        end = skip_angles(head, i)
        name.append("".join(head[i:end]))
        i = end
    if i < len(head) and head[i] not in (":", "final"):
        return None  # a function returning a class, a variable of an unnamed struct...
    return "".join(name)


def parameter_types(params):
    """The types of a parameter list, without names or default values."""
    kinds = []
    depth = 0
    current = []
    for t in params + [","]:
        if t in ("(", "<", "[", "{"):
            depth += 1
        elif t in (")", ">", "]", "}"):
            depth -= 1
        if t == "," and depth == 0:
            if "=" in current:
                current = current[: current.index("=")]
            # A trailing identifier after a type is the parameter's name.
            if len(current) > 1 and re.match(r"[A-Za-z_]\w*$", current[-1]) and current[-2] not in ("::", "unsigned", "signed", "long", "short"):
                current = current[:-1]
            if current:
                kinds.append(" ".join(current))
            current = []
        else:
            current.append(t)
    return ",".join(k for k in kinds if k != "void")


def function_name(head, templated):
    """(qualified name with parameter types) of an inline function head, or None."""
    if "=" in head or "(" not in head:
        return None
    if not (templated or "inline" in head or "constexpr" in head or "consteval" in head):
        return None
    if "static" in head[: head.index("(")] or "friend" in head:
        return None
    first = head.index("(")
    if first > 0 and head[first - 1] == "operator":
        first = head.index("(", first + 2)
    j = first - 1
    name = []
    while j >= 0 and re.match(r"[A-Za-z_]\w*$", head[j]):
        name.insert(0, head[j])
        j -= 1
        if j >= 0 and head[j] == "~":
            name.insert(0, "~")
            j -= 1
        if j < 0 or head[j] != "::":
            break
        name.insert(0, "::")
        j -= 1
    if not name or name[-1] in ("if", "while", "for", "switch", "return", "sizeof", "decltype", "alignas"):
        return None
    if name[0] == "::":
        if j >= 0 and head[j] == ">":
            return None  # a member of a class template, defined out of its class
        name = name[1:]
    if "::" in name:
        return None  # a member defined out of its class: its class is what counts
    depth = 0
    end = first
    for k in range(first, len(head)):
        depth += head[k] == "("
        depth -= head[k] == ")"
        if depth == 0:
            end = k
            break
    trailer = head[end + 1 :]
    const = " const" if "const" in trailer else ""
    return "".join(name) + "(" + parameter_types(head[first + 1 : end]) + ")" + const


HEAD_END = re.compile(r"[{};]")
BRACE = re.compile(r"[{}]")


def definitions(path):
    """(kind, qualified name, line) of each namespace-scope definition with external linkage."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = stripped(f.read())
    except OSError:
        return []
    found = []
    # Each open brace: ("ns", name) for a named namespace, ("anon", None), ("extern", None) for
    # extern "C" blocks, ("other", None) for everything else (class bodies, functions, lists).
    stack = []
    pos = 0
    while True:
        at_namespace_scope = all(k[0] in ("ns", "extern") for k in stack)
        # Inside a body only the braces count: skip to the next one.
        m = (HEAD_END if at_namespace_scope else BRACE).search(text, pos)
        if m is None:
            break
        if m.group(0) == "}":
            if stack:
                stack.pop()
        elif m.group(0) == "{":
            head_text = text[pos : m.start()]
            h, templated = strip_templates(TOKEN.findall(head_text))
            kind = ("other", None)
            if h and h[0] == "inline" and len(h) > 1 and h[1] == "namespace":
                h = h[1:]
            if h and h[0] == "namespace":
                names = [t for t in h[1:] if t != "::" and re.match(r"\w+$", t)]
                kind = ("ns", "::".join(names)) if names else ("anon", None)
            elif h[:1] == ["extern"] and len(h) <= 2:
                kind = ("extern", None)
            elif at_namespace_scope:
                line = text.count("\n", 0, pos + len(head_text) - len(head_text.lstrip())) + 1
                scope = "::".join(k[1] for k in stack if k[0] == "ns")
                prefix = scope + "::" if scope else ""
                name = class_name(h)
                if name is None and h[:1] == ["enum"]:
                    rest = [t for t in h[1:] if t not in ("class", "struct")]
                    if rest and re.match(r"[A-Za-z_]\w*$", rest[0]) and (len(rest) == 1 or rest[1] == ":"):
                        found.append(("enum", prefix + rest[0], line))
                elif name is not None:
                    found.append(("class", prefix + name, line))
                else:
                    fn = function_name(h, templated)
                    if fn is not None:
                        found.append(("inline function", prefix + fn, line))
            stack.append(kind)
        pos = m.end()
    return found


def program_of(path):
    """The program a source belongs to alone, or None for a library that links into many."""
    parts = path.split("/")
    for marker in ("tests", "gui", "interop"):
        if marker in parts:
            return "/".join(parts[: parts.index(marker) + 1])
    if parts[0] == "bench":
        return path
    if parts[0] == "apps" and len(parts) > 2 and parts[1] != "common":
        return "apps/" + parts[1]
    return None


def sources(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.h", "*.cpp"],
                                check=True, capture_output=True).stdout.decode().split("\0")
        return [p for p in listed if p]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for base, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
            found += [os.path.relpath(os.path.join(base, f), root) for f in files if f.endswith((".h", ".cpp"))]
        return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    seen = {}
    for path in sorted(sources(root)):
        for kind, name, line in definitions(os.path.join(root, path)):
            seen.setdefault((kind, name), []).append((path, line, program_of(path)))
    clashes = []
    for (kind, name), places in sorted(seen.items()):
        if len(places) < 2:
            continue
        # Two definitions clash unless each stands in a program of its own, and not the same one.
        programs = [p for _, _, p in places]
        shared = [p for p in programs if p is None]
        if len(shared) == 0 and len(set(programs)) == len(programs):
            continue
        clashes.append((kind, name, places))
    for kind, name, places in clashes:
        print(f"{kind} {name} is defined more than once in one program:", file=sys.stderr)
        for path, line, _ in places:
            print(f"  {path}:{line}", file=sys.stderr)
    if clashes:
        print(f"one definition: {len(clashes)} names above are defined twice; give each its own name or namespace",
              file=sys.stderr)
        return 1
    print("one definition: every class, enumeration and inline function has one definition per program")
    return 0


if __name__ == "__main__":
    sys.exit(main())
