#!/usr/bin/env python3
"""Writes a manual page from a program's own --help and --version output.

    make_manual.py PROGRAM LANGUAGE EXTRA.roff OUTPUT.1

The help has the shape both Tavelin programs print: a usage block ("Usage:" or
"Użycie:") whose lines start with the program's name, paragraphs, and options as
"  TERM   description" with deeper-indented continuation lines. EXTRA.roff gives the
page's one-line summary ("@name ...") and the sections the help has no place for
(examples, files, see also), already in roff. The page cannot drift from the program:
the build writes it again whenever the program changes.
"""
import datetime
import os
import re
import subprocess
import sys

HEADINGS = {
    "en": {"usage": "Usage:", "name": "NAME", "synopsis": "SYNOPSIS",
           "description": "DESCRIPTION", "options": "OPTIONS"},
    "pl": {"usage": "Użycie:", "name": "NAZWA", "synopsis": "SKŁADNIA",
           "description": "OPIS", "options": "OPCJE"},
}

# An option's term starts with "-" or "/" or is a metavariable in capitals ("PLIK").
TERM = re.compile(r"^  ([-/]\S*|[A-ZĄĆĘŁŃÓŚŹŻ]{2,}\b(?![a-ząćęłńóśźż'])\S*)(.*)$")


def escaped(text):
    text = text.replace("\\", "\\e")
    # A hyphen that starts a word is an option's: a minus sign, so that it can be copied.
    text = re.sub(r"(?<![\w-])-|(?<=\\-)-", r"\\-", text)
    return text


def line_safe(text):
    return "\\&" + text if text.startswith((".", "'")) else text


def highlighted(text):
    """Options in bold, metavariables (words in capitals) in italics."""
    def word(match):
        w = match.group(0)
        if w.startswith(("-", "/")) and len(w) > 1:
            return "\\fB" + escaped(w) + "\\fR"
        if re.fullmatch(r"[A-ZĄĆĘŁŃÓŚŹŻ]{2,}([.@][A-Za-z0-9]+)*", w):
            return "\\fI" + escaped(w) + "\\fR"
        return escaped(w)
    return re.sub(r"[^\s\[\]|,]+", word, text)


def run(program, option, language):
    env = dict(os.environ, TAVELIN_LANG=language, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    out = subprocess.run([program, option], env=env, capture_output=True, check=True)
    return out.stdout.decode("utf-8")


def parse_help(text, name, usage_word):
    lines = text.rstrip("\n").split("\n")
    synopsis = []
    i = 0
    while i < len(lines) and lines[i].strip():
        line = lines[i].strip()
        if line.startswith(usage_word):
            line = line[len(usage_word):].strip()
        if line.startswith(name + " ") or line == name or not synopsis:
            synopsis.append(line[len(name):].strip() if line.startswith(name) else line)
        else:
            synopsis[-1] += " " + line
        i += 1
    description, options = [], []   # paragraphs; (term, text) or (None, paragraph)
    paragraph = None
    in_options = False
    for line in lines[i:]:
        if not line.strip():
            paragraph = None
            continue
        term = TERM.match(line)
        if term:
            rest = term.group(2)
            split = re.match(r"^(.*?)(?:\s{2,}(.*))?$", rest)
            options.append([term.group(1) + split.group(1).rstrip(), split.group(2) or ""])
            in_options = True
            paragraph = None
        elif line.startswith("    ") and options and options[-1][0] is not None:
            options[-1][1] = (options[-1][1] + " " + line.strip()).strip()
        elif line.startswith("  ") and in_options:
            if paragraph is None:
                paragraph = [None, ""]
                options.append(paragraph)
            paragraph[1] = (paragraph[1] + " " + line.strip()).strip()
        else:
            if paragraph is None or not any(p is paragraph for p in description):
                paragraph = [None, ""]
                description.append(paragraph)
            paragraph[1] = (paragraph[1] + " " + line.strip()).strip()
    return synopsis, [p[1] for p in description], options


def main():
    program, language, extra_path, output = sys.argv[1:5]
    name = os.path.basename(program)
    words = HEADINGS[language]
    help_text = run(program, "--help", language)
    version = run(program, "--version", language).strip().split("\n")[0]

    with open(extra_path, encoding="utf-8") as f:
        extra = f.read().split("\n")
    summary = next(l[len("@name "):] for l in extra if l.startswith("@name "))
    extra = [l for l in extra if not l.startswith("@name ")]

    synopsis, description, options = parse_help(help_text, name, words["usage"])
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    when = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
            else datetime.datetime.now(datetime.timezone.utc)).strftime("%Y-%m-%d")

    out = ['.\\" -*- coding: UTF-8 -*-',
           '.\\" Made by make_manual.py from "%s --help"; edit the program, not this page.' % name,
           '.TH %s 1 "%s" "%s" "Tavelin"' % (escaped(name.upper()), when, escaped(version)),
           ".SH " + words["name"],
           "%s \\- %s" % (escaped(name), escaped(summary)),
           ".SH " + words["synopsis"], ".nh"]
    for entry in synopsis:
        out += [".PP", line_safe("\\fB%s\\fR %s" % (escaped(name), highlighted(entry)))]
    out += [".hy", ".SH " + words["description"]]
    for text in description:
        out += [".PP", line_safe(escaped(text))]
    if options:
        out.append(".SH " + words["options"])
        for term, text in options:
            if term is None:
                out += [".PP", line_safe(escaped(text))]
            else:
                out += [".TP", line_safe(highlighted(term)), line_safe(escaped(text))]
    out += [l for l in extra if l.strip()]
    with open(output + ".new", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main()
