#!/usr/bin/env python3
"""Whole-process figures of canvora in a real window on a virtual X server, read from the
window's pixels as bench/menu_latency.py reads them.

  startup  canvora -n SCENE from its start until the first frame that shows the status bar and
           the toolbox, i.e. until the main loop presents its first frame (each round a fresh
           process in a fresh work folder)
  idle     the CPU time the editor uses over 10 s of doing nothing, as a share of one core, and
           its resident memory then
  key      Tab pressed through the X test extension until the frame shows the toolbox gone
           (or back); the median over the rounds

Usage: bench/editor_window.py BUILD_DIR SCENE.VGX [ROUNDS]   (EDITOR_ARGS: the editor's options)"""
import os, shutil, statistics, subprocess, sys, tempfile, time

from xwindow import LAYOUT, pixel, start_display, x11, xtst

build = os.path.abspath(sys.argv[1])
scene = os.path.abspath(sys.argv[2])
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 40
LIGHT_GREY = 0xAAAAAA
# In surface pixels: the status bar's background, and the toolbox's title strip.
STATUS_BAR = (150, 338)
TOOLBOX = (345, 82)
TAB_KEYCODE_NAME = b'Tab'
# The editor's options before the scene's name: EDITOR_ARGS=-nz measures without zooming windows.
EDITOR_ARGS = os.environ.get('EDITOR_ARGS', '-n').split()


def wait_until(test, limit=10):
    start = time.perf_counter()
    while not test():
        if time.perf_counter() - start > limit:
            sys.exit('the window did not show what was waited for within %d s' % limit)


def work_folder():
    work = tempfile.mkdtemp(prefix='editor_window.')
    for d in LAYOUT:
        os.mkdir(os.path.join(work, d))
    shutil.copy(scene, os.path.join(work, 'VGX', 'SCENE.VGX'))
    return work


def start_editor(env, work):
    return subprocess.Popen([os.path.join(build, 'canvora'), *EDITOR_ARGS, 'SCENE'], cwd=work, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# Where the window's surface starts on the screen, found once: it opens centred, undecorated.
origin = [0, 0]


def at(point):
    return origin[0] + point[0], origin[1] + point[1]


def find_origin(env):
    window = ''
    while not window:
        time.sleep(0.1)
        window = subprocess.run(['xdotool', 'search', '--name', '^Canvora$'], env=env,
                                capture_output=True, text=True).stdout.split('\n')[0]
    info = subprocess.run(['xwininfo', '-id', window], env=env, capture_output=True,
                          text=True).stdout
    origin[0] = int(info.split('Absolute upper-left X:')[1].split()[0])
    origin[1] = int(info.split('Absolute upper-left Y:')[1].split()[0])


def overlays_shown(display, root):
    return (pixel(display, root, *at(STATUS_BAR)) == LIGHT_GREY and
            pixel(display, root, *at(TOOLBOX)) == LIGHT_GREY)


def startup_ms(env, display, root):
    work = work_folder()
    start = time.perf_counter()
    editor = start_editor(env, work)
    wait_until(lambda: overlays_shown(display, root))
    took = (time.perf_counter() - start) * 1000
    editor.kill()
    editor.wait()
    shutil.rmtree(work)
    # The next round starts on a cleared screen.
    wait_until(lambda: pixel(display, root, *at(STATUS_BAR)) != LIGHT_GREY)
    return took


def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def resident_mib(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) / 1024
    return 0.0


def key(display, code, down):
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x11.XFlush(display)


def main():
    # Small enough that the window opens at scale 1, so surface and screen pixels agree.
    xvfb, name = start_display('800x500')
    env = dict(os.environ, DISPLAY=name, SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
    try:
        display = x11.XOpenDisplay(name.encode())
        root = x11.XDefaultRootWindow(display)
        work = work_folder()
        editor = start_editor(env, work)  # warm-up: the libraries in the page cache
        find_origin(env)
        wait_until(lambda: overlays_shown(display, root))
        editor.kill()
        editor.wait()
        shutil.rmtree(work)
        wait_until(lambda: pixel(display, root, *at(STATUS_BAR)) != LIGHT_GREY)
        times = [startup_ms(env, display, root) for _ in range(min(rounds, 20))]
        print(f'start-up to the first frame of the main loop: median {statistics.median(times):.1f}'
              f' ms, min {min(times):.1f}, max {max(times):.1f} over {len(times)} runs')

        work = work_folder()
        editor = start_editor(env, work)
        wait_until(lambda: overlays_shown(display, root))
        time.sleep(1.0)
        before, start = cpu_seconds(editor.pid), time.perf_counter()
        time.sleep(10.0)
        used, spent = cpu_seconds(editor.pid) - before, time.perf_counter() - start
        print(f'idle in a window: {100 * used / spent:.2f}% of a core over {spent:.1f} s, '
              f'resident {resident_mib(editor.pid):.1f} MiB')

        subprocess.run(['xdotool', 'search', '--name', '^Canvora$', 'windowfocus', '--sync'],
                       env=env, check=False, stdout=subprocess.DEVNULL)
        tab = x11.XKeysymToKeycode(display, x11.XStringToKeysym(TAB_KEYCODE_NAME))
        times = []
        for i in range(rounds):
            shown = i % 2 == 1
            start = time.perf_counter()
            key(display, tab, True)
            wait_until(lambda: (pixel(display, root, *at(TOOLBOX)) == LIGHT_GREY) == shown)
            times.append((time.perf_counter() - start) * 1000)
            key(display, tab, False)
            time.sleep(0.3)  # the editor's loop idles again, as between two real presses
        print(f'Tab to the changed frame: median {statistics.median(times):.2f} ms, '
              f'min {min(times):.2f}, max {max(times):.2f} over {rounds} presses')
        editor.kill()
        shutil.rmtree(work)
    finally:
        xvfb.kill()


main()
