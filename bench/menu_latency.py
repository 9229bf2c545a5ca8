#!/usr/bin/env python3
"""Right-button press to the drawn pull-down in a real window, as a whole process: canvora -N
runs on a virtual X server in a fresh work folder; each round presses the right button on the
Misc title through the X test extension and reads one window pixel inside the drop-down until
it turns light grey, then releases and waits for it to go. Prints the median, minimum and
maximum of the rounds in milliseconds; a pixel read takes well under a millisecond.
Usage: bench/menu_latency.py BUILD_DIR [ROUNDS]"""
import os, statistics, subprocess, sys, tempfile, time

from xwindow import LAYOUT, pixel, start_display, x11, xtst

build = os.path.abspath(sys.argv[1])
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 40
LIGHT_GREY, BLACK = 0xAAAAAA, 0x000000
# A point of the Misc drop-down beside its labels, black on the empty start screen.
PROBE = (323, 50)
TITLE = (81, 5)

def wait_pixel(display, window, x, y, colour):
    start = time.perf_counter()
    while pixel(display, window, x, y) != colour:
        if time.perf_counter() - start > 5:
            sys.exit(f'window pixel {x},{y} did not become {colour:06X} within 5 s')


def button(display, down):
    xtst.XTestFakeButtonEvent(display, 3, 1 if down else 0, 0)
    x11.XFlush(display)


def main():
    xvfb, name = start_display('1600x1200')
    env = dict(os.environ, DISPLAY=name, SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
    work = tempfile.mkdtemp(prefix='menu_latency.')
    for d in LAYOUT:
        os.mkdir(os.path.join(work, d))
    editor = subprocess.Popen([os.path.join(build, 'canvora'), '-N'], cwd=work, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = ''
        while not window:
            time.sleep(0.1)
            window = subprocess.run(['xdotool', 'search', '--name', '^Canvora$'], env=env,
                                    capture_output=True, text=True).stdout.split('\n')[0]
        time.sleep(1.0)
        width = int(subprocess.run(['xwininfo', '-id', window], env=env, capture_output=True,
                                   text=True).stdout.split('Width:')[1].split()[0])
        s = width // 640
        subprocess.run(['xdotool', 'windowfocus', '--sync', window, 'mousemove', '--window',
                        window, str(TITLE[0] * s), str(TITLE[1] * s)], env=env, check=True)
        display = x11.XOpenDisplay(name.encode())
        wid = int(window)
        px, py = PROBE[0] * s, PROBE[1] * s
        wait_pixel(display, wid, px, py, BLACK)
        times = []
        for _ in range(rounds):
            start = time.perf_counter()
            button(display, True)
            wait_pixel(display, wid, px, py, LIGHT_GREY)
            times.append((time.perf_counter() - start) * 1000)
            button(display, False)
            wait_pixel(display, wid, px, py, BLACK)
            time.sleep(0.3)  # the editor's loop idles again, as between two real presses
        print(f'press to drawn menu: median {statistics.median(times):.2f} ms, '
              f'min {min(times):.2f}, max {max(times):.2f} over {rounds} rounds')
    finally:
        editor.kill()
        xvfb.kill()


main()
