#!/usr/bin/env python3
"""Re-makes every plan from the recorded rides and today's table in docs/levels.md, in one go.

    tools/playtest/remake.py                # after the rides of tests/scenarios/ are re-recorded

It runs tools/playtest/make_plans.py (all fifteen levels on Playerbike1), then
tools/playtest/playtest.py --all, and writes the table between the markers of docs/levels.md with the time
each part took. Options after `--` go to both (`-- --jobs 8`, `-- --game PATH`).

Exit status: 0 done, otherwise that of the part that failed (docs/levels.md is then left as it was).
"""
import os
import re
import subprocess
import sys
import time

import runs

DOC = os.path.join(runs.ROOT, 'docs', 'levels.md')
BEGIN, END = '<!-- playtest table: tools/playtest/remake.py -->', '<!-- end of the playtest table -->'


def timed(cmd, **kw):
    began = time.time()
    r = subprocess.run(cmd, **kw)
    return r, time.time() - began


def minutes(s):
    return '%d min %02d s' % (s // 60, s % 60)


def main():
    extra = sys.argv[sys.argv.index('--') + 1:] if '--' in sys.argv else []
    if len(sys.argv) > 1 and sys.argv[1] in ('-h', '--help'):
        print(__doc__)
        return 0
    with open(DOC) as f:
        doc = f.read()
    if BEGIN not in doc or END not in doc:
        print('remake: docs/levels.md has no table markers (%s ... %s)' % (BEGIN, END), file=sys.stderr)
        return 2
    py = sys.executable
    r, made = timed([py, os.path.join(runs.HERE, 'make_plans.py')] + extra)
    if r.returncode != 0:
        return r.returncode
    r, measured = timed([py, os.path.join(runs.HERE, 'playtest.py'), '--all'] + extra, capture_output=True,
                        text=True)
    if r.returncode != 0:
        sys.stderr.write(r.stderr[-2000:])
        return r.returncode
    table = r.stdout.strip()
    block = '\n'.join([BEGIN, '', '    tools/playtest/playtest.py --all        # %s on %d cores' %
                       (minutes(measured), os.cpu_count() or 1), '', table, '', END])
    doc = re.sub(re.escape(BEGIN) + '.*?' + re.escape(END), lambda _: block, doc, flags=re.S)
    with open(DOC, 'w') as f:
        f.write(doc)
    print(table)
    print('remake: plans made in %s, table measured in %s; docs/levels.md updated' % (minutes(made), minutes(measured)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
