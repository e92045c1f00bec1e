#!/usr/bin/env python3
# Draws the planetarium's 16-colour pictures (Sun, Moon phases, planets, deep-sky icons, the
# program icon, the telescope cursor, the toolbar buttons) and the custom-controls library's
# button pictures (the OK check mark and the Cancel cross) as XPM text into the folder given,
# normally resources/pictures. The XPM files are the committed sources; this only re-creates them.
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

# --- The toolbar's button pictures, 20 x 20 on the light gray of the button face, and the
# 8 x 8 pattern that grays a disabled button. The bar draws into a plain top-down device
# context, so these are stored as they are seen.
def tool(name, what, rows):
    assert len(rows)==20 and all(len(r)==20 for r in rows), name
    write_xpm(name, [list(r) for r in rows], flip=False, comment='Toolbar button: '+what)

def tool_drawn(name, what, fn):
    g=grid(20,20,'s'); fn(g)
    write_xpm(name, g, flip=False, comment='Toolbar button: '+what)

def ring(g, cx, cy, r0, r1, c):
    for y in range(20):
        for x in range(20):
            d=math.hypot(x-cx,y-cy)
            if r0<=d<=r1: g[y][x]=c

tool('TOOL_HELP', 'help index: a question mark on a page', [
 "ssssssssssssssssssss",
 "ssss............ssss",
 "ssss.WWWWWWWWWW.ssss",
 "ssss.WWWnnnnWWW.ssss",
 "ssss.WWnnWWnnWW.ssss",
 "ssss.WnnWWWWnnW.ssss",
 "ssss.WWWWWWWnnW.ssss",
 "ssss.WWWWWWnnWW.ssss",
 "ssss.WWWWWnnWWW.ssss",
 "ssss.WWWWnnWWWW.ssss",
 "ssss.WWWWnnWWWW.ssss",
 "ssss.WWWWnnWWWW.ssss",
 "ssss.WWWWWWWWWW.ssss",
 "ssss.WWWWnnWWWW.ssss",
 "ssss.WWWWnnWWWW.ssss",
 "ssss.WWWWWWWWWW.ssss",
 "ssss.WWWWWWWWWW.dsss",
 "ssss............dsss",
 "sssssddddddddddddsss",
 "ssssssssssssssssssss",])

def layers(g):
    # three sheets seen aslant, the top one whole, the two below showing their front edges
    def sheet(top, face, edge):
        for i in range(9):
            y=top+i
            half=2*i if i<=4 else 2*(8-i)
            for x in range(9-half, 11+half):
                if 0<=x<20: g[y][x]=face
            if 0<=9-half<20: g[y][9-half]='.'
            if 0<=10+half<20: g[y][10+half]='.'
        g[top][9]=g[top][10]='.'; g[top+8][9]=g[top+8][10]='.'
        for i in range(5,8):           # the darker front edges
            y=top+i; half=2*(8-i)
            for x in (9-half+1, 10+half-1):
                if 0<=x<20: g[y][x]=edge
    sheet(9,'G','g'); sheet(5,'C','t'); sheet(1,'Y','o')
tool_drawn('TOOL_LAYERS', 'the shown layers: three sheets stacked', layers)

def cursor(g):
    ring(g,8,8,5.3,6.2,'n')
    for i in range(0,17):
        if not 5<=abs(i-8)<=6 and abs(i-8)>=2: g[8][i]='n'; g[i][8]='n'
    arrow=["W.",
           "WW.",
           "WWW.",
           "WWWW.",
           "WWWWW.",
           "WWWWWW.",
           "WWWW...",
           "W.WW.",
           "..WW.",
           "   WW.",
           "   ..",]
    for j,row in enumerate(arrow):
        for i,c in enumerate(row):
            x=9+i; y=9+j
            if c!=' ' and x<20 and y<20: g[y][x]=c
    for j in range(len(arrow)):         # the arrow's black outline on its left
        if 9+j<20 and arrow[j][0]!=' ': g[9+j][8]='.'
    g[8][9]='.'
tool_drawn('TOOL_CURSOR', 'cursor position: the mouse arrow on a reticle', cursor)

tool('TOOL_DATE', 'date: a calendar leaf', [
 "ssssssssssssssssssss",
 "ssss.ssssssssss.ssss",
 "ss..d..........d..ss",
 "ss.RRdRRRRRRRRdRR.ss",
 "ss.RRRRRRRRRRRRRR.ss",
 "ss.RRRRRRRRRRRRRR.ss",
 "ss................ss",
 "ss.WWWWWWWWWWWWWW.ss",
 "ss.W.W.W.W.W.W.WW.ss",
 "ss.WWWWWWWWWWWWWW.ss",
 "ss.W.W.W.W.W.W.WW.ss",
 "ss.WWWWWWWWWWWWWW.ss",
 "ss.W.W.W.RRRW.WWW.ss",
 "ss.WWWWWWRWRWWWWW.ss",
 "ss.W.W.W.RRRW.WWW.ss",
 "ss.WWWWWWWWWWWWWW.ss",
 "ss.W.W.W.W.WWWWWW.ss",
 "ss.WWWWWWWWWWWWWW.ds",
 "ss................ds",
 "sssddddddddddddddddd",])

def clock(g):
    disc(g,9.5,9.5,9.0,'.'); disc(g,9.5,9.5,7.9,'W')
    for k in range(12):
        a=k*math.pi/6
        x=round(9.5+6.6*math.cos(a)); y=round(9.5+6.6*math.sin(a))
        g[y][x]='n' if k%3==0 else 'd'
    for i in range(0,5):           # the hour hand on the ten
        g[9-i//2][9-i]='.'
        g[10-(i+1)//2][9-i]='.'
    for i in range(0,7):           # the minute hand on the twelve
        g[9-i][9]='.'; g[9-i][10]='.'
    for i in range(1,7):           # the red seconds hand toward four
        g[10+i//2][10+i]='R'
    g[9][9]=g[9][10]=g[10][9]=g[10][10]='r'
tool_drawn('TOOL_TIME', 'time: a clock face', clock)

def magnifier(sign):
    def fn(g):
        ring(g,8,8,5.6,6.9,'.')
        disc(g,8,8,5.6,'C'); g[4][6]=g[4][7]=g[5][5]=g[6][4]=g[5][6]='W'
        for i in range(6):          # the handle
            for (dx,dy) in [(0,0),(1,0),(0,1),(1,1)]:
                x=13+i+dx; y=13+i+dy
                if x<20 and y<20: g[y][x]='r' if i>0 else '.'
        for x in range(5,12): g[8][x]='.'
        if sign=='+':
            for y in range(5,12): g[y][8]='.'
    return fn
tool_drawn('TOOL_ZOOMOUT', 'zoom out: a magnifying glass with a minus', magnifier('-'))
tool_drawn('TOOL_ZOOMIN', 'zoom in: a magnifying glass with a plus', magnifier('+'))

def sphere(g):
    disc(g,9.5,9.5,9.0,'.'); disc(g,9.5,9.5,8.0,'n')
    for y in range(20):            # the equator and a meridian of the celestial sphere
        for x in range(20):
            dx=x-9.5; dy=y-9.5
            if dx*dx+dy*dy<=8.0**2:
                if abs(dy*1.0-dx*0.35)<0.55: g[y][x]='t'
                if abs((dx/3.6)**2+(dy/8.0)**2-1)<0.14: g[y][x]='t'
    for (x,y) in [(4,5),(13,4),(6,13),(15,12),(11,16)]: g[y][x]='W'
    for (dx,dy) in [(0,0),(-1,0),(1,0),(0,-1),(0,1)]: g[9+dy][11+dx]='Y'
    for (dx,dy) in [(-2,0),(2,0),(0,-2),(0,2)]: g[9+dy][11+dx]='R'
tool_drawn('TOOL_DIRECTION', 'direction: the celestial sphere with its equator and a meridian, a star aimed at', sphere)

tool('TOOL_HORIZONTAL', 'horizontal direction: an arrow raised over the horizon, with the arc of its altitude', [
 "ssssssssssssssssssss",
 "ss................ss",
 "ss.nnnnnnnnnnnnnn.ss",
 "ss.nnWnnnnnnRRRRn.ss",
 "ss.nnnnnnnnnnRRRn.ss",
 "ss.nnnnnnnnnRRnRn.ss",
 "ss.nnnnnnnnRRnnnn.ss",
 "ss.nnnWnnnRRnnnWn.ss",
 "ss.nnnnnnRRnnnnnn.ss",
 "ss.nnnnnRRYYnnnnn.ss",
 "ss.nnnnRRnnnYnnnn.ss",
 "ss.nnnRRnnnnnYnnn.ss",
 "ss.nnRRnnnnnnYnnn.ss",
 "ss.GGWGGGGGGGYGGG.ss",
 "ss.gggggggggggggg.ss",
 "ss.ggGgggggggGggg.ss",
 "ss.gggggggGgggggg.ss",
 "ss.gGggggggggggGg.ss",
 "ss................ss",
 "ssssssssssssssssssss",])

def globe(g):
    disc(g,9.5,10.5,8.6,'.'); disc(g,9.5,10.5,7.6,'B')
    land=["....................",
          "....................",
          "....................",
          "....................",
          "......GG............",
          ".....GGGGG....GG....",
          "....GGGGGG...GGGG...",
          "....GGGGG...GGGGGG..",
          ".....GGGG...GGGGGG..",
          "......GGG....GGGG...",
          ".......GG.....GG....",
          ".......GGG..........",
          "........GGG.....G...",
          "........GG.....GGG..",
          ".........G.....GG...",
          "....................",
          "....................",
          "....................",
          "....................",
          "...................."]
    for y in range(20):
        for x in range(20):
            if land[y][x]=='G' and g[y][x]=='B': g[y][x]='g' if (x+y)%5==0 else 'G'
    # the pin of the observer's place
    disc(g,12.0,3.5,2.3,'R'); g[3][11]='W'
    for y in range(5,10): g[y][12]='.'
tool_drawn('TOOL_LOCATION', "location: the Earth with a pin on the observer's place", globe)

def auto(g):
    ring(g,9.5,9.5,6.9,8.4,'g')
    for y in range(20):            # an opening in the loop at the top right for the arrow head
        for x in range(20):
            if g[y][x]=='g' and x>=10 and y<=8 and x-10 > 8-y-4: g[y][x]='s'
    for (x,y) in [(12,0),(12,1),(13,1),(12,2),(13,2),(14,2),(12,3),(13,3),(14,3),(15,3),
                  (12,4),(13,4),(14,4),(12,5),(13,5),(12,6)]:
        g[y][x]='g'
    for y in range(6,14):          # the play triangle
        half=(y-6) if y<=9 else (13-y)
        for x in range(7,8+2*half):
            g[y][x]='G'
        g[y][7]='g'
tool_drawn('TOOL_AUTO', 'automatic animation: a play sign in a looping arrow', auto)

tool('TOOL_INTERVAL', 'animation interval: an hourglass', [
 "ssssssssssssssssssss",
 "sss..............sss",
 "sss.oooooooooooo.sss",
 "sss..............sss",
 "sssss.WWWWWWWWd.ssss",
 "sssss.WYYYYYYWd.ssss",
 "ssssss.WYYYYWd.sssss",
 "sssssss.WYYWd.ssssss",
 "ssssssss.WYd.sssssss",
 "sssssssss.Y.ssssssss",
 "sssssssss.Y.ssssssss",
 "ssssssss.WYd.sssssss",
 "sssssss.WWYWd.ssssss",
 "ssssss.WWWYWWd.sssss",
 "sssss.WWWYYYWWd.ssss",
 "sssss.WYYYYYYYd.ssss",
 "sss..............sss",
 "sss.oooooooooooo.sss",
 "sss..............sss",
 "ssssssssssssssssssss",])

tool('TOOL_EXIT', 'exit: an arrow leaving through an open door', [
 "ssssssssssssssssssss",
 "s...........ssssssss",
 "s.dddddddd..ssssssss",
 "s.d.oooooo..ssssssss",
 "s.d.oooooo..ssssssss",
 "s.d.oooooo..ssssssss",
 "s.d.oooooo..ssssRsss",
 "s.d.oooooo..ssssRRss",
 "s.d.ooo.oo..RRRRRRRs",
 "s.d.ooooo.RRRRRRRRRR",
 "s.d.oooooo..RRRRRRRs",
 "s.d.oooooo..ssssRRss",
 "s.d.oooooo..ssssRsss",
 "s.d.oooooo..ssssssss",
 "s.d.oooooo..ssssssss",
 "s.d.oooooo..ssssssss",
 "s.dd.ooooo..ssssssss",
 "s.ddd.oooo..ssssssss",
 "s...........ssssssss",
 "ssssssssssssssssssss",])

gray=[['W' if (x+y)%2==0 else 'd' for x in range(8)] for y in range(8)]
write_xpm('GRAYING', gray, flip=False,
          comment='The pattern that grays a disabled toolbar button: white and gray, white at the top left')

# --- The custom controls' button pictures, drawn on the buttons' light grey face: a green check
# mark for OK and a red cross for Cancel, each with a darker rim and a dark grey drop shadow
def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx-ax, by-ay
    t = max(0.0, min(1.0, ((px-ax)*vx + (py-ay)*vy) / (vx*vx + vy*vy)))
    return math.hypot(px-(ax+t*vx), py-(ay+t*vy))

def stroke_picture(name, what, segments, body, rim, size=15, radius=1.45):
    g = grid(size, size, 's')
    def dist(x, y):
        return min(seg_dist(x, y, *s) for s in segments)
    for y in range(size):
        for x in range(size):
            if dist(x-1, y-1) <= radius+0.5 and dist(x, y) > radius+0.5:
                g[y][x] = 'd'
    for y in range(size):
        for x in range(size):
            d = dist(x, y)
            if d <= radius-0.35: g[y][x] = body
            elif d <= radius+0.5: g[y][x] = rim
    write_xpm(name, g, flip=False, comment=what)

stroke_picture('BWCC_OK', 'The OK button picture: a green check mark',
               [(2.0, 7.5, 5.5, 11.0), (5.5, 11.0, 12.0, 2.5)], 'G', 'g')
stroke_picture('BWCC_CANCEL', 'The Cancel button picture: a red cross',
               [(3.0, 3.0, 11.0, 11.0), (11.0, 3.0, 3.0, 11.0)], 'R', 'r')

# --- The message boxes' icons (32 x 32, upright): the stop sign, the question, the exclamation
# and the information, as the window manager draws its message boxes.
def octagon(g, c, inset):
    n=len(g)
    cut=9
    for y in range(inset, n-inset):
        for x in range(inset, n-inset):
            d=min(x-inset, y-inset, n-1-inset-x, n-1-inset-y)
            corner=min(x-inset, n-1-inset-x)+min(y-inset, n-1-inset-y)
            if corner >= cut-inset*0:
                g[y][x]=c
def glyph(g, rows, c, x0, y0):
    for j,row in enumerate(rows):
        for i,ch in enumerate(row):
            if ch=='#': g[y0+j][x0+i]=c
hand=grid(32,32,' ')
octagon(hand,'.',1)
octagon(hand,'W',2)
octagon(hand,'R',3)
glyph(hand,['#####.#####.####.####','.....................'][:1],'W',6,13)
stop=['.###.#####.###.####.',
      '#.....#..#...#.#...#',
      '.##...#..#...#.####.',
      '...#..#..#...#.#....',
      '###...#...###..#....']
for j,row in enumerate(stop):
    for i,ch in enumerate(row):
        hand[13+j][6+i] = 'W' if ch=='#' else hand[13+j][6+i]
for i in range(6,26): hand[13][i] = 'R' if hand[13][i]=='W' and stop[0][i-6]!='#' else hand[13][i]
write_xpm('MB_HAND', hand, flip=False, comment='Message box icon: a red stop sign')

def balloon(fill, edge):
    g=grid(32,32,' ')
    disc(g,15.5,13.5,12.5,edge)
    disc(g,15.5,13.5,11.5,fill)
    for k in range(6):
        for x in range(8-k, 13-k):
            g[25+k][x]=edge if x in (8-k, 12-k) or k==5 else fill
    return g
q=balloon('W','.')
glyph(q,['.####.','##..##','....##','...##.','..##..','..##..','......','..##..','..##..'],'n',13,8)
write_xpm('MB_QUESTION', q, flip=False, comment='Message box icon: a question mark in a white balloon')

e=grid(32,32,' ')
for y in range(2,30):
    half=(y-2)*14//27
    for x in range(16-half-1, 16+half+1):
        e[y][x]='Y'
    e[y][16-half-2 if 16-half-2>=0 else 0]='.'
    e[y][16+half+1 if 16+half+1<32 else 31]='.'
for x in range(0,32):
    if e[29][x]!=' ': e[29][x]='.'
glyph(e,['##','##','##','##','##','##','##','..','##','##'],'.',15,12)
write_xpm('MB_EXCLAMATION', e, flip=False, comment='Message box icon: an exclamation mark in a yellow triangle')

i=balloon('W','.')
glyph(i,['..##','..##','....','####','..##','..##','..##','..##','######'],'B',13,6)
write_xpm('MB_ASTERISK', i, flip=False, comment='Message box icon: an i in a white balloon')
