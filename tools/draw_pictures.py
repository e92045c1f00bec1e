#!/usr/bin/env python3
# Draws the planetarium's 16-colour pictures (Sun, Moon phases, planets, deep-sky icons, the
# program icon and the telescope cursor) as XPM text into the folder given, normally
# resources/pictures. The XPM files are the committed sources; this only re-creates them.
import math, os, sys
PAL = {'.':'#000000','r':'#800000','g':'#008000','o':'#808000','n':'#000080','p':'#800080',
       't':'#008080','s':'#C0C0C0','d':'#808080','R':'#FF0000','G':'#00FF00','Y':'#FFFF00',
       'B':'#0000FF','M':'#FF00FF','C':'#00FFFF','W':'#FFFFFF',' ':'None'}
if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
    sys.exit('usage: tools/draw_pictures.py FOLDER\n'
             'Writes the pictures as XPM files into FOLDER (an existing folder, normally '
             'resources/pictures).')
OUT = sys.argv[1]

def grid(w,h,c='.'):
    return [[c]*w for _ in range(h)]

def write_xpm(name, g, hot=None, comment=None, flip=True):
    # The map draws its pictures into a y-up device context, which turns them over: the sky
    # pictures are stored with their top row last so that they stand upright on the screen.
    if flip:
        g = g[::-1]
        comment = (comment + '; ' if comment else '') + 'rows stored bottom-up, as the map turns them over'
    h=len(g); w=len(g[0])
    used=sorted({c for row in g for c in row}, key=lambda c: list(PAL).index(c))
    lines=['/* XPM */', 'static const char *%s[] = {' % name.lower()]
    if comment: lines.insert(1, '/* %s */' % comment)
    hdr='"%d %d %d 1' % (w,h,len(used)) + (' %d %d' % hot if hot else '') + '",'
    lines.append(hdr)
    for c in used: lines.append('"%s c %s",' % (c, PAL[c]))
    for i,row in enumerate(g):
        lines.append('"%s"%s' % (''.join(row), ',' if i<h-1 else ''))
    lines.append('};')
    open(os.path.join(OUT, name.lower()+'.xpm'),'w').write('\n'.join(lines)+'\n')

def disc(g, cx, cy, r, c, cond=None):
    for y in range(len(g)):
        for x in range(len(g[0])):
            dx=x-cx; dy=y-cy
            if dx*dx+dy*dy <= r*r and (cond is None or cond(dx,dy)):
                g[y][x]=c

# --- Sun
s=grid(21,21)
for k in range(8):
    a=k*math.pi/4
    for rr in (7.6,8.6,9.6):
        x=round(10+rr*math.cos(a)); y=round(10+rr*math.sin(a))
        s[y][x]='Y' if rr<9 else 'o'
for k in range(8):
    a=k*math.pi/4+math.pi/8
    x=round(10+7.8*math.cos(a)); y=round(10+7.8*math.sin(a)); s[y][x]='o'
disc(s,10,10,6.2,'R')
disc(s,10,10,5.4,'Y')
disc(s,9,9,2.3,'W')
write_xpm('SUN', s, comment='The Sun: a yellow disc with a red limb and eight rays')

# --- Moon phases: lit part on the right while waxing
def moon(k, waxing, name, what):
    g=grid(21,21)
    R=9.6
    craters=[(-3,-3,1.6),(2,-4,1.3),(3,2,2.0),(-2,4,1.4),(-5,1,1.0),(5,-1,1.0),(0,0,1.1)]
    for y in range(21):
        for x in range(21):
            dx=x-10; dy=y-10
            d2=dx*dx+dy*dy
            if d2> R*R: continue
            half=math.sqrt(max(R*R-dy*dy,0))
            xs = dx if waxing else -dx
            term = k*half          # the terminator's x on this row
            if k <= -1.0 or xs >= term:
                c='W'
                for (cx,cy,cr) in craters:
                    ccx = cx if waxing else cx
                    if (dx-ccx)**2+(dy-cy)**2 <= cr*cr: c='s'
                if xs - term < 1.2 and k > -1.0: c='d'
                elif d2 > (R-1.1)**2: c='s'
                g[y][x]=c
            elif d2 > (R-1.0)**2:
                g[y][x]='n'
    write_xpm(name, g, comment='The Moon, '+what)
moon(0.3, True, 'MOON14', 'waxing crescent, lit on the right')
moon(0.0, True, 'MOON12', 'first quarter, right half lit')
moon(-0.5, True, 'MOON34', 'waxing gibbous, lit on the right')
moon(-2, True, 'MOON', 'full')
moon(-0.5, False, 'MOON_34', 'waning gibbous, lit on the left')
moon(0.0, False, 'MOON_12', 'last quarter, left half lit')
moon(0.3, False, 'MOON_14', 'waning crescent, lit on the left')

# --- Planets 16 x 16, centred at (7.5, 7.5)
def planet(name, what, fn):
    g=grid(16,16); fn(g); write_xpm(name, g, comment=what)
def merc(g):
    disc(g,7.5,7.5,3.6,'d'); disc(g,7,7,2.6,'s'); g[6][6]='W'
def venus(g):
    disc(g,7.5,7.5,5.2,'o'); disc(g,7.5,7.5,4.4,'Y'); disc(g,6.5,6.5,2.8,'W')
def mars(g):
    disc(g,7.5,7.5,4.8,'r'); disc(g,7.5,7.5,4.0,'R')
    for (x,y) in [(4,8),(5,8),(6,9),(7,9),(8,8),(9,9),(10,9),(7,6),(8,6)]: g[y][x]='r'
    for x in range(6,10): g[3][x]='W'
    g[4][7]='W'; g[4][8]='W'
def jupiter(g):
    disc(g,7.5,7.5,7.1,'o')
    for y in range(16):
        for x in range(16):
            dx=x-7.5; dy=y-7.5
            if dx*dx+dy*dy <= 6.3**2:
                band = 's' if y in (2,3,7,8,12) else ('o' if y in (5,10) else 'W')
                if y in (4,11): band='d'
                g[y][x]=band
    g[10][9]='R'; g[10][10]='R'; g[9][10]='r'
def saturn(g):
    for y in range(16):
        for x in range(16):
            dx=(x-7.5)/7.6; dy=(y-7.5)/2.4
            r=dx*dx+dy*dy
            if 0.55<=r<=1.0: g[y][x]='s' if r<0.8 else 'o'
    for y in range(16):
        for x in range(16):
            dx=x-7.5; dy=y-7.5
            front = dy>0.3  # the near half of the rings passes in front of the ball
            if dx*dx+dy*dy<=4.4**2 and not (front and g[y][x]!='.'):
                g[y][x]='Y' if dx*dx+dy*dy<=3.6**2 else 'o'
    for x in range(5,11):
        if g[6][x]=='Y': g[6][x]='W'
def uran(g):
    disc(g,7.5,7.5,4.2,'t'); disc(g,7,7,3.2,'C'); g[6][6]='W'
def neptun(g):
    disc(g,7.5,7.5,4.2,'n'); disc(g,7.5,7.5,3.4,'B'); disc(g,6.5,6.5,1.5,'C')
planet('MERC','Mercury: a small grey disc',merc)
planet('VENUS','Venus: a bright cream disc',venus)
planet('MARS','Mars: a red disc with a polar cap',mars)
planet('JUPITER','Jupiter: a banded disc with the red spot',jupiter)
planet('SATURN','Saturn: a yellow ball in its rings',saturn)
planet('URAN','Uranus: a pale cyan disc',uran)
planet('NEPTUN','Neptune: a blue disc',neptun)

# --- Deep-sky icons 9 x 9, hand drawn
ICONS = {
 'SPIRAL': ('spiral galaxy', [
  ".....ss..",
  "..ss...s.",
  ".s..tt..s",
  "s..tCWt..",
  "s.tCWCt.s",
  "..tWCt..s",
  "s..tt..s.",
  ".s...ss..",
  "..ss.....",]),
 'ELLIPTIC': ('elliptical galaxy', [
  ".........",
  "..ddddd..",
  ".dssssssd",
  "dsssWWssd",
  "dssWWWssd",
  "dssWWsssd",
  "dsssssd..",
  "..ddddd..",
  ".........",]),
 'IRREGULAR': ('irregular galaxy', [
  ".d.......",
  "dsd..d...",
  ".dssdsd..",
  "..dsWsd.d",
  ".dsWWsdsd",
  "..dssdsd.",
  "...dd.d..",
  "..d..dsd.",
  "......d..",]),
 'PLANETAR': ('planetary nebula: a ring round its star', [
  "...ttt...",
  "..tGGGt..",
  ".tG...Gt.",
  "tG.....Gt",
  "tG..W..Gt",
  "tG.....Gt",
  ".tG...Gt.",
  "..tGGGt..",
  "...ttt...",]),
 'DIFFUSE': ('diffuse nebula', [
  "..r..rr..",
  ".rprrMpr.",
  "rpMMpRMpr",
  ".pMRRMMp.",
  "rMRWRRMpr",
  ".pMRMMpr.",
  "rpMpMpr..",
  ".rprppr..",
  "..r..r...",]),
 'SPHERCOMP': ('globular cluster', [
  "...Y.o...",
  ".o.Y.Y.o.",
  "..YoYoY..",
  "YoYWYWoY.",
  ".YWYWYWoY",
  "oYoWYWYo.",
  "..YoYoY..",
  ".o.Y.Y.o.",
  "...o.Y...",]),
 'DIFFCOMP': ('open cluster', [
  "W......C.",
  ".........",
  "...W.....",
  ".C....W..",
  "....C....",
  "..W....W.",
  ".........",
  "W...C....",
  "......W..",]),
 'NEBULAE': ('nebula of another or no type', [
  "...t.t...",
  ".t.tCt.t.",
  "..tCCCt..",
  "ttCCWCCtt",
  ".tCWWWCt.",
  "ttCCWCCtt",
  "..tCCCt..",
  ".t.tCt.t.",
  "...t.t...",]),
}
for name,(what,rows) in ICONS.items():
    assert len(rows)==9 and all(len(r)==9 for r in rows), name
    write_xpm(name, [list(r) for r in rows], comment='Deep-sky icon: '+what)

# --- The program icon: a night sky disc with a crescent moon and a few stars
ic=grid(32,32,' ')
disc(ic,15.5,15.5,15.4,'s'); disc(ic,15.5,15.5,14.4,'n')
disc(ic,11,11,7.2,'Y'); disc(ic,14.5,8.5,6.4,'n')
for (x,y,c) in [(22,6,'W'),(25,14,'W'),(20,20,'C'),(9,24,'W'),(16,27,'Y'),(26,22,'W'),(5,17,'C'),(21,11,'W')]:
    ic[y][x]=c
for (x,y) in [(20,20),(25,14)]:
    for (dx,dy) in [(1,0),(-1,0),(0,1),(0,-1)]: ic[y+dy][x+dx]='s'
write_xpm('DOZ', ic, flip=False, comment='The program icon: a crescent moon and stars in a round night sky')

# --- The telescope cursor: a reticle, white with a black rim, hot spot at its centre
cu=grid(32,32,' ')
C=15
for y in range(32):
    for x in range(32):
        d=math.hypot(x-C,y-C)
        if abs(d-8.0)<0.55: cu[y][x]='W'
for i in range(32):
    for (x,y) in [(C,i),(i,C)]:
        if 2<=abs(i-C)<=12 and not (5<=abs(i-C)<=6): cu[y][x]='W'
# black outline round every white pixel
out=[row[:] for row in cu]
for y in range(32):
    for x in range(32):
        if cu[y][x]==' ' and any(0<=x+dx<32 and 0<=y+dy<32 and cu[y+dy][x+dx]=='W' for dx in (-1,0,1) for dy in (-1,0,1)):
            out[y][x]='.'
write_xpm('SCOPE', out, hot=(C,C), flip=False, comment='The telescope cursor: a reticle with its hot spot at the centre')
