#!/usr/bin/env python3
"""Holds a drag of a file over an X window as a file manager does, then takes it
away without dropping. A window of its own (off the target) is pressed with the
first button (XTest, real input), owns the XdndSelection selection and grabs the
pointer; the pointer then moves onto the target with XdndEnter and XdndPosition
(each answered by the target's XdndStatus), stays there until HOLD_UNTIL exists,
and moves back off with XdndLeave before the button is released.
    xdnd_drag.py WINDOW_ID X Y HOLD_UNTIL
X and Y are window coordinates of the point held over. Prints "holding" once the
target has answered over that point and "left" once the drag is gone."""
import ctypes
import ctypes.util
import os
import sys
import time

from x11_types import CLIENT_MESSAGE, XEvent, XWindowAttributes, libx11

BUTTON_PRESS, MAP_NOTIFY = 4, 19
BUTTON_PRESS_MASK, BUTTON_RELEASE_MASK, POINTER_MOTION_MASK, STRUCTURE_NOTIFY_MASK = 1 << 2, 1 << 3, 1 << 6, 1 << 17
GRAB_MODE_ASYNC, GRAB_SUCCESS = 1, 0
XDND_VERSION = 5
STEPS = 12

def fail(text):
    sys.exit('xdnd_drag: ' + text)

def load():
    x11 = libx11()
    xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
    V, UL, I, UI = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
    for name, res, args in [
            ('XOpenDisplay', V, [ctypes.c_char_p]), ('XDefaultRootWindow', UL, [V]),
            ('XCreateSimpleWindow', UL, [V, UL, I, I, UI, UI, UI, UL, UL]), ('XMapWindow', I, [V, UL]),
            ('XSelectInput', I, [V, UL, ctypes.c_long]), ('XInternAtom', UL, [V, ctypes.c_char_p, I]),
            ('XSetSelectionOwner', I, [V, UL, UL, UL]), ('XGetSelectionOwner', UL, [V, UL]),
            ('XGrabPointer', I, [V, UL, I, UI, I, I, UL, UL, UL]), ('XUngrabPointer', I, [V, UL]),
            ('XSendEvent', I, [V, UL, I, ctypes.c_long, ctypes.POINTER(XEvent)]), ('XFlush', I, [V]),
            ('XSync', I, [V, I]), ('XPending', I, [V]), ('XNextEvent', I, [V, ctypes.POINTER(XEvent)]),
            ('XGetWindowAttributes', I, [V, UL, ctypes.POINTER(XWindowAttributes)]),
            ('XTranslateCoordinates', I, [V, UL, UL, I, I, ctypes.POINTER(I), ctypes.POINTER(I),
                                          ctypes.POINTER(UL)]),
            ('XDestroyWindow', I, [V, UL]), ('XCloseDisplay', I, [V])]:
        f = getattr(x11, name)
        f.restype, f.argtypes = res, args
    xtst.XTestFakeMotionEvent.argtypes = [V, I, I, I, UL]
    xtst.XTestFakeButtonEvent.argtypes = [V, UI, I, UL]
    return x11, xtst

class Drag:
    def __init__(self, target):
        self.x11, self.xtst = load()
        self.d = self.x11.XOpenDisplay(None)
        if not self.d:
            fail('cannot open the display')
        self.target = target
        self.root = self.x11.XDefaultRootWindow(self.d)
        atom = lambda n: self.x11.XInternAtom(self.d, n, 0)
        self.selection, self.uri_list, self.copy = atom(b'XdndSelection'), atom(b'text/uri-list'), \
            atom(b'XdndActionCopy')
        self.enter, self.position, self.status, self.leave = (atom(b'XdndEnter'), atom(b'XdndPosition'),
                                                             atom(b'XdndStatus'), atom(b'XdndLeave'))
        attrs = XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.d, target, ctypes.byref(attrs)):
            fail('no window %#x' % target)
        self.size = (attrs.width, attrs.height)
        self.origin = self.to_root(0, 0)

    def to_root(self, x, y):
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.d, self.target, self.root, x, y, ctypes.byref(rx), ctypes.byref(ry),
                                       ctypes.byref(child))
        return rx.value, ry.value

    def inside(self, x, y):
        return 0 <= x - self.origin[0] < self.size[0] and 0 <= y - self.origin[1] < self.size[1]

    def next_event(self, wanted, seconds):
        """Events until one that `wanted` accepts (true), or none within `seconds`."""
        deadline = time.time() + seconds
        event = XEvent()
        while time.time() < deadline:
            while self.x11.XPending(self.d):
                self.x11.XNextEvent(self.d, ctypes.byref(event))
                if wanted(event):
                    return True
            time.sleep(0.01)
        return False

    def send(self, kind, l1=0, l2=0, l3=0, l4=0):
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = self.target
        event.xclient.message_type = kind
        event.xclient.format = 32
        for i, v in enumerate((self.source, l1, l2, l3, l4)):
            event.xclient.data[i] = v
        self.x11.XSendEvent(self.d, self.target, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.d)

    def motion(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x11.XFlush(self.d)
        time.sleep(0.03)

    def start(self):
        """Presses the button on a window of this program's own, off the target, and takes the drag."""
        w, h = 160, 120
        sx = min(self.origin[0] + self.size[0] + 40, 1920 - w)
        sy = self.origin[1] + 40
        self.source = self.x11.XCreateSimpleWindow(self.d, self.root, sx, sy, w, h, 0, 0, 0xFFFFFF)
        self.x11.XSelectInput(self.d, self.source, BUTTON_PRESS_MASK | BUTTON_RELEASE_MASK | POINTER_MOTION_MASK |
                              STRUCTURE_NOTIFY_MASK)
        self.x11.XMapWindow(self.d, self.source)
        self.x11.XFlush(self.d)
        if not self.next_event(lambda e: e.type == MAP_NOTIFY, 5):
            fail('the source window did not map')
        self.home = (sx + w // 2, sy + h // 2)
        if self.inside(*self.home):
            fail('no room beside the window for the source')
        self.motion(*self.home)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.x11.XFlush(self.d)
        if not self.next_event(lambda e: e.type == BUTTON_PRESS and e.xany.window == self.source, 5):
            fail('the press did not reach the source window')
        self.x11.XSetSelectionOwner(self.d, self.selection, self.source, 0)
        if self.x11.XGetSelectionOwner(self.d, self.selection) != self.source:
            fail('could not own XdndSelection')
        grab = self.x11.XGrabPointer(self.d, self.source, 0, BUTTON_RELEASE_MASK | POINTER_MOTION_MASK,
                                     GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, 0, 0, 0)
        if grab != GRAB_SUCCESS:
            fail('could not grab the pointer (%d)' % grab)
        self.entered = False

    def step_to(self, x, y):
        """Moves the pointer to root point (x, y), telling the target as the drag enters, moves or leaves."""
        self.motion(x, y)
        if self.inside(x, y):
            if not self.entered:
                self.send(self.enter, XDND_VERSION << 24, self.uri_list)
                self.entered = True
            self.send(self.position, 0, (x << 16) | y, 0, self.copy)
            answered = self.next_event(lambda e: e.type == CLIENT_MESSAGE and e.xclient.message_type == self.status, 2)
            if not answered:
                fail('the target did not answer XdndPosition')
        elif self.entered:
            self.send(self.leave)
            self.entered = False

    def travel(self, frm, to):
        for i in range(1, STEPS + 1):
            self.step_to(frm[0] + (to[0] - frm[0]) * i // STEPS, frm[1] + (to[1] - frm[1]) * i // STEPS)

    def finish(self):
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x11.XUngrabPointer(self.d, 0)
        self.x11.XSync(self.d, 0)

def main():
    target, x, y, hold_until = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    drag = Drag(target)
    drag.start()
    over = drag.to_root(x, y)
    drag.travel(drag.home, over)
    print('holding', flush=True)
    deadline = time.time() + 60
    while not os.path.exists(hold_until):
        if time.time() > deadline:
            fail('nobody asked to leave within 60 s')
        time.sleep(0.05)
    drag.travel(over, drag.home)
    drag.finish()
    print('left', flush=True)
    # The selection stays this program's until it ends, as with many file managers: the
    # target has to tell a finished drag by the pointer, not by the owner alone.
    time.sleep(float(os.environ.get('XDND_LINGER', '0')))
    drag.x11.XDestroyWindow(drag.d, drag.source)
    drag.x11.XCloseDisplay(drag.d)

if __name__ == '__main__':
    main()
