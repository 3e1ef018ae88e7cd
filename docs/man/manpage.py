#!/usr/bin/env python3
"""Makes a manual page from its Markdown source and the program's own --help.

The source holds what only the page says (NAME, DESCRIPTION, FILES, ...) and
placeholders for what the program says about itself:

  @SYNOPSIS@        the usage lines of `PROGRAM --help`
  @HELP ARGS...@    the rest of what `PROGRAM ARGS...` prints, as paragraphs
                    and a list of options or commands
  @VERSION@         the product's version

so the options of the page are always those of the program that is built.
The page is written with pandoc as roff (OUTPUT) and gzip-compressed beside it
(OUTPUT.gz) the way Debian installs manual pages.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys

# ASCII punctuation that Markdown may read as markup; a backslash keeps each literal.
_MARKUP = re.compile(r'([\\`*_{}\[\]()#+\-.!<>|~^@$%&="\':;,/?])')
_OPTION = re.compile(r'^--?[A-Za-z][\w-]*')


def run_help(program, args):
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LC_ALL='C.UTF-8')
    done = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or not done.stdout.strip():
        sys.exit(f'manpage: {program} {" ".join(args)} failed ({done.returncode}): {done.stderr.strip()}')
    return done.stdout


def escape(text):
    return _MARKUP.sub(r'\\\1', text)


def term_markdown(term, program):
    """Options and commands in bold, placeholders (words with capitals) in italics."""
    out = []
    words = re.split(r'(\s+|[\[\]()|]|\.\.\.)', term)
    previous = ''
    for word in words:
        if not word:
            continue
        if word.isspace() or word in '[]()|' or word == '...':
            out.append(escape(word))
            continue
        bold = (_OPTION.match(word) or word == program
                or (previous in ('', program) and word.islower() and re.fullmatch(r'[a-z][\w-]*', word)))
        if bold:
            out.append('**' + escape(word) + '**')
        elif any(c.isupper() for c in word):
            out.append('*' + escape(word) + '*')
        else:
            out.append(escape(word))
        previous = word
    return ''.join(out)


class Help:
    """A --help text split into usage lines, paragraphs and entries (a term and its description)."""

    def __init__(self, text, program):
        self.program = program
        self.synopsis = []
        # ('p', [lines]) or ('entry', [term lines], [description lines], indent of the term)
        self.blocks = []
        lines = [line.rstrip() for line in text.expandtabs().splitlines()]
        lines = self._take_usage(lines)
        self._parse(lines)

    @staticmethod
    def _indent(line):
        return len(line) - len(line.lstrip())

    def _take_usage(self, lines):
        if not lines:
            return lines
        first = re.match(r'^usage:\s*(.*)$', lines[0], re.IGNORECASE)
        if not first:
            return lines
        if first.group(1):
            self.synopsis.append(first.group(1))
        i = 1
        while i < len(lines):
            line = lines[i]
            following = lines[i + 1] if i + 1 < len(lines) else ''
            if not line.strip().startswith(self.program + ' ') and line.strip() != self.program:
                break
            # A usage line followed by deeper lines is an entry with its description.
            if following.strip() and self._indent(following) > self._indent(line):
                break
            self.synopsis.append(line.strip())
            i += 1
        return lines[i:]

    def _parse(self, lines):
        paragraph = None
        entry = None
        for line in lines:
            if not line.strip():
                paragraph = entry = None
                continue
            indent = self._indent(line)
            text = line.strip()
            if indent == 0:
                entry = None
                if paragraph is None:
                    paragraph = ('p', [])
                    self.blocks.append(paragraph)
                paragraph[1].append(text)
                continue
            paragraph = None
            if entry is not None and indent > entry[3]:
                if not entry[2] and text[0] in '[(':
                    entry[1].append(text)  # the term goes on
                else:
                    entry[2].append(text)
                continue
            split = re.match(r'^(\S.*?)\s{2,}(\S.*)$', text)
            if split:
                entry = ('entry', [split.group(1)], [split.group(2)], indent)
            else:
                entry = ('entry', [text], [], indent)
            self.blocks.append(entry)

    def synopsis_markdown(self):
        forms = self.synopsis or [' '.join(b[1]) for b in self.blocks
                                  if b[0] == 'entry' and b[1][0].startswith(self.program + ' ')]
        return '\n'.join('| ' + term_markdown(form, self.program) for form in forms)

    def body_markdown(self):
        out = []
        for block in self.blocks:
            if block[0] == 'p':
                out.append('\n'.join(escape(line) for line in block[1]))
            elif block[2]:
                term = term_markdown(' '.join(block[1]), self.program)
                out.append(term + '\n:   ' + '\n    '.join(escape(line) for line in block[2]))
            else:
                out.append(term_markdown(' '.join(block[1]), self.program))
        return '\n\n'.join(out)


def fill(source, program, name, version):
    helps = {}

    def help_for(args):
        key = tuple(args)
        if key not in helps:
            helps[key] = Help(run_help(program, args), name)
        return helps[key]

    def replace(match):
        word = match.group(1)
        if word == 'SYNOPSIS':
            return help_for(['--help']).synopsis_markdown()
        if word == 'VERSION':
            return version
        return help_for(word.split()[1:] or ['--help']).body_markdown()

    return re.sub(r'@(SYNOPSIS|VERSION|HELP(?: [^@\n]+)?)@', replace, source)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--program', required=True, help='the built program to ask for its --help')
    parser.add_argument('--source', required=True, help='the page in Markdown')
    parser.add_argument('--version', required=True)
    parser.add_argument('--pandoc', default='pandoc')
    parser.add_argument('--output', required=True, help='the roff page; OUTPUT.gz is written too')
    options = parser.parse_args()

    name = os.path.basename(options.source).split('.')[0]
    with open(options.source, encoding='utf-8') as f:
        markdown = fill(f.read(), options.program, name, options.version)
    roff = subprocess.run([options.pandoc, '--standalone', '--from', 'markdown-smart', '--to', 'man'],
                          input=markdown, capture_output=True, text=True, check=True).stdout
    with open(options.output, 'w', encoding='utf-8') as f:
        f.write(roff)
    # No name and no time in the gzip header, so that the same page gives the same bytes.
    with open(options.output + '.gz', 'wb') as raw, \
            gzip.GzipFile(filename='', mode='wb', fileobj=raw, compresslevel=9, mtime=0) as f:
        f.write(roff.encode('utf-8'))


if __name__ == '__main__':
    main()
