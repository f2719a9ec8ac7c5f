#!/usr/bin/env python3
"""Splits a heaptrack peak-cost stack file between the GL driver and the rest.

    heaptrack_print -f RUN.zst --flamegraph-cost-type peak -F RUN.stacks
    bench/heap_split.py RUN.stacks
"""
import re,sys,collections
# Peak heap split. The GL driver (Mesa) has no symbols here, so an allocation whose innermost frames are
# unnamed, called straight from engine code, is the driver's (textures, shaders, the context); so are X
# and GLX set-up. Every named library (SDL_mixer, libpng, Bullet, SQLite) and our own code count as ours.
tot=drv=0; by=collections.Counter()
for line in open(sys.argv[1]):
    line=line.rstrip('\n'); i=line.rfind(' ')
    c=int(line[i+1:]); fr=line[:i].rstrip(';').split(';'); tot+=c
    named=[f for f in fr if not f.startswith('0x')]
    last=named[-1] if named else '?'
    if (fr[-1].startswith('0x') and (last.startswith('engine::') or re.match(r'(glX|_Xim|llvm::|__glDispatch|SDL_GL_|SDL_CreateWindow|SDL_VideoInit)',last))) or re.match(r'(XOpenDisplay|xcb_|_X)',last):
        drv+=c; by['driver']+=c
    else: by[re.sub(r' \(.*|\(.*','',last)[:60]]+=c
print('peak %.1f MB: driver %.1f MB, ours %.1f MB'%(tot/2**20,drv/2**20,(tot-drv)/2**20))
for k,v in by.most_common(7): print('   %-60s %.1f MB'%(k,v/2**20))
