"""The walks' keys, clicks, window searches and screenshots through one X connection of the walk's own, kept open,
in place of a new xdotool, xwininfo or import process for each. A walk makes thousands of them, and on a
two-core machine starting those processes (each loading its libraries and connecting anew) cost more processor
time than the program under test. The input goes through libxdo, the library xdotool itself calls, with the same
arguments, so keys, typed text and clicks arrive as they did; the searches follow xdotool's own order (each
level of the window tree before the level below it), as the walks take the last window found as the newest."""
import ctypes
import ctypes.util
import re
import struct
import threading
import time
import zlib

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong
_IS_VIEWABLE = 2
_Z_PIXMAP = 2
_CURRENTWINDOW = 0


class _Atrybuty(ctypes.Structure):  # XWindowAttributes
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", _Window), ("klasa", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _TekstX(ctypes.Structure):  # XTextProperty
    _fields_ = [("value", ctypes.c_void_p), ("encoding", _Atom), ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


class _KomunikatKlienta(ctypes.Structure):  # XClientMessageEvent, padded to the size of XEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window), ("message_type", _Atom), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("dopelnienie", ctypes.c_long * 12)]


class _Obraz(ctypes.Structure):  # the leading fields of XImage, all that is read
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_OBSLUGA_BLEDU = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window can go between finding it and asking about it; Xlib's own handler would end the walk for that.
_bledy = [0]


def _pomin_blad(_dpy, _zdarzenie):
    _bledy[0] += 1
    return 0


_pomin_blad_c = _OBSLUGA_BLEDU(_pomin_blad)
_biblioteki = {}


def _zaladuj():
    if not _biblioteki:
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xdo = ctypes.CDLL("libxdo.so.3")
        p, u, i, v = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
        x.XOpenDisplay.restype = p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = _Window
        x.XDefaultRootWindow.argtypes = [p]
        x.XQueryTree.argtypes = [p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window),
                                 ctypes.POINTER(ctypes.POINTER(_Window)), ctypes.POINTER(v)]
        x.XFree.argtypes = [p]
        x.XInternAtom.restype = _Atom
        x.XInternAtom.argtypes = [p, ctypes.c_char_p, i]
        x.XGetWindowProperty.argtypes = [p, _Window, _Atom, ctypes.c_long, ctypes.c_long, i, _Atom,
                                         ctypes.POINTER(_Atom), ctypes.POINTER(i), ctypes.POINTER(u),
                                         ctypes.POINTER(u), ctypes.POINTER(ctypes.c_void_p)]
        x.XGetWindowAttributes.argtypes = [p, _Window, ctypes.POINTER(_Atrybuty)]
        x.XGetWMName.argtypes = [p, _Window, ctypes.POINTER(_TekstX)]
        x.Xutf8TextPropertyToTextList.argtypes = [p, ctypes.POINTER(_TekstX),
                                                  ctypes.POINTER(ctypes.POINTER(ctypes.c_char_p)), ctypes.POINTER(i)]
        x.XFreeStringList.argtypes = [ctypes.POINTER(ctypes.c_char_p)]
        x.XGetInputFocus.argtypes = [p, ctypes.POINTER(_Window), ctypes.POINTER(i)]
        x.XSync.argtypes = [p, i]
        x.XSetErrorHandler.restype = p
        x.XSetErrorHandler.argtypes = [_OBSLUGA_BLEDU]
        x.XCreateSimpleWindow.restype = _Window
        x.XCreateSimpleWindow.argtypes = [p, _Window, i, i, v, v, v, u, u]
        x.XDeleteProperty.argtypes = [p, _Window, _Atom]
        x.XSendEvent.argtypes = [p, _Window, i, ctypes.c_long, p]
        x.XGetSelectionOwner.restype = _Window
        x.XGetSelectionOwner.argtypes = [p, _Atom]
        x.XGetImage.restype = ctypes.POINTER(_Obraz)
        x.XGetImage.argtypes = [p, _Window, i, i, v, v, u, i]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_Obraz)]
        xdo.xdo_new_with_opened_display.restype = p
        xdo.xdo_new_with_opened_display.argtypes = [p, ctypes.c_char_p, i]
        xdo.xdo_send_keysequence_window.argtypes = [p, _Window, ctypes.c_char_p, v]
        xdo.xdo_enter_text_window.argtypes = [p, _Window, ctypes.c_char_p, v]
        xdo.xdo_click_window.argtypes = [p, _Window, i]
        xdo.xdo_mouse_down.argtypes = [p, _Window, i]
        xdo.xdo_mouse_up.argtypes = [p, _Window, i]
        xdo.xdo_move_mouse_relative_to_window.argtypes = [p, _Window, i, i]
        xdo.xdo_move_mouse.argtypes = [p, i, i, i]
        x.XSetErrorHandler(_pomin_blad_c)
        _biblioteki.update(x=x, xdo=xdo)
    return _biblioteki["x"], _biblioteki["xdo"]


class KlientX:
    """One display's connection; `polecenie` takes xdotool's arguments for what it does itself and gives None for
    the rest, which the caller runs through xdotool as before."""

    def __init__(self, ekran):
        self.x, self.libxdo = _zaladuj()
        self.dpy = self.x.XOpenDisplay(ekran.encode())
        if not self.dpy:
            raise OSError("no X display " + ekran)
        self.xdo = self.libxdo.xdo_new_with_opened_display(self.dpy, ekran.encode(), 0)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.blokada = threading.Lock()
        atom = lambda n: self.x.XInternAtom(self.dpy, n, 0)  # noqa: E731
        self.net_wm_pid = atom(b"_NET_WM_PID")
        self.atom = atom
        self.okno_probne = None  # for the round trip through the window manager, made on first use

    def _przez_menedzera(self):
        """Waits until the window manager has handled every event it got so far. A click on a managed window goes
        to the window manager first (it grabs the button to focus and raise the window) and reaches the program
        only when the window manager lets it through, while keys go to the program at once: keys sent right after
        a click could be read before it, in the field that had the keyboard before. The window manager is asked
        for the frame a window of ours would get, which it answers after the events it already has, the click's
        among them."""
        if self.okno_probne is None:
            self.okno_probne = 0
            dane, _ = self._wlasciwosc(self.root, self.atom(b"_NET_SUPPORTED"))
            zadanie = self.atom(b"_NET_REQUEST_FRAME_EXTENTS")
            rozmiar = ctypes.sizeof(ctypes.c_long)
            if dane and zadanie in struct.unpack("@%dl" % (len(dane) // rozmiar), dane):
                self.okno_probne = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 1, 1, 0, 0, 0)
        if not self.okno_probne:
            return  # no window manager that answers: clicks go to the program directly
        ramka = self.atom(b"_NET_FRAME_EXTENTS")
        self.x.XDeleteProperty(self.dpy, self.okno_probne, ramka)
        zdarzenie = _KomunikatKlienta(type=33, send_event=1, window=self.okno_probne,
                                      message_type=self.atom(b"_NET_REQUEST_FRAME_EXTENTS"), format=32)
        # SubstructureRedirectMask | SubstructureNotifyMask, as the window manager listens on the root
        self.x.XSendEvent(self.dpy, self.root, 0, (1 << 20) | (1 << 19), ctypes.byref(zdarzenie))
        koniec = time.monotonic() + 5.0
        while time.monotonic() < koniec:
            if self._wlasciwosc(self.okno_probne, ramka)[0]:
                return
            time.sleep(0.002)

    def _sync(self):
        # what the ending of an xdotool process did: every request handled by the server before the walk goes on
        self.x.XSync(self.dpy, 0)

    # ---- input ----
    def polecenie(self, argumenty):
        a = [str(x) for x in argumenty]
        if not a:
            return None
        with self.blokada:
            try:
                return self._polecenie(a)
            finally:
                self._sync()

    def _polecenie(self, a):
        nazwa, opcje, reszta = a[0], {}, a[1:]
        while reszta and reszta[0].startswith("--"):
            if reszta[0] == "--window" or len(reszta) < 2:
                break
            opcje[reszta[0]] = reszta[1]
            reszta = reszta[2:]
        if nazwa == "key" and set(opcje) <= {"--delay"} and reszta:
            odstep = int(float(opcje.get("--delay", 12)) * 1000)
            for klawisz in reszta:
                self.libxdo.xdo_send_keysequence_window(self.xdo, _CURRENTWINDOW, klawisz.encode(), odstep)
            return 0, ""
        if nazwa == "type" and set(opcje) <= {"--delay"} and len(reszta) == 1:
            odstep = int(float(opcje.get("--delay", 12)) * 1000)
            self.libxdo.xdo_enter_text_window(self.xdo, _CURRENTWINDOW, reszta[0].encode(), odstep)
            return 0, ""
        if nazwa == "click" and set(opcje) <= {"--delay", "--repeat"} and len(reszta) == 1:
            odstep, ile = float(opcje.get("--delay", 100)) / 1000, int(opcje.get("--repeat", 1))
            for _ in range(ile):
                self.libxdo.xdo_click_window(self.xdo, _CURRENTWINDOW, int(reszta[0]))
                self._sync()
                self._przez_menedzera()
                time.sleep(odstep)
            return 0, ""
        if nazwa in ("mousedown", "mouseup") and not opcje and len(reszta) == 1:
            f = self.libxdo.xdo_mouse_down if nazwa == "mousedown" else self.libxdo.xdo_mouse_up
            f(self.xdo, _CURRENTWINDOW, int(reszta[0]))
            self._sync()
            self._przez_menedzera()
            return 0, ""
        if nazwa == "mousemove" and not opcje:
            if len(reszta) == 4 and reszta[0] == "--window":
                self.libxdo.xdo_move_mouse_relative_to_window(self.xdo, int(reszta[1]), int(reszta[2]),
                                                              int(reszta[3]))
                return 0, ""
            if len(reszta) == 2:
                self.libxdo.xdo_move_mouse(self.xdo, int(reszta[0]), int(reszta[1]), 0)
                return 0, ""
        if nazwa == "getwindowfocus" and not opcje and not reszta:
            return 0, "%d\n" % self._fokus()
        return None

    def _fokus(self):
        okno, powrot = _Window(), ctypes.c_int()
        self.x.XGetInputFocus(self.dpy, ctypes.byref(okno), ctypes.byref(powrot))
        return okno.value

    def wlasciciel_schowka(self):
        """The window that holds the clipboard now (0: none)."""
        with self.blokada:
            return self.x.XGetSelectionOwner(self.dpy, self.atom(b"CLIPBOARD"))

    # ---- windows ----
    def _wlasciwosc(self, okno, atom, typ=0):
        typ_, format_, ile, zostalo = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        dane = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.dpy, okno, atom, 0, 8192, 0, typ, ctypes.byref(typ_), ctypes.byref(format_),
                                     ctypes.byref(ile), ctypes.byref(zostalo), ctypes.byref(dane)) != 0:
            return None, 0
        try:
            if not dane.value or not ile.value:
                return None, 0
            rozmiar = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[format_.value]
            return ctypes.string_at(dane.value, ile.value * rozmiar), format_.value
        finally:
            if dane.value:
                self.x.XFree(dane)

    def _nazwa(self, okno):
        # WM_NAME as xdotool's search reads it (its text property turned into UTF-8), not _NET_WM_NAME
        wlasciwosc = _TekstX()
        if not self.x.XGetWMName(self.dpy, okno, ctypes.byref(wlasciwosc)):
            return []
        try:
            if not wlasciwosc.nitems:
                return []
            lista, ile = ctypes.POINTER(ctypes.c_char_p)(), ctypes.c_int()
            if self.x.Xutf8TextPropertyToTextList(self.dpy, ctypes.byref(wlasciwosc), ctypes.byref(lista),
                                                  ctypes.byref(ile)) < 0 or not lista:
                return []
            try:
                return [lista[i].decode("utf-8", "replace") for i in range(ile.value)]
            finally:
                self.x.XFreeStringList(lista)
        finally:
            if wlasciwosc.value:
                self.x.XFree(wlasciwosc.value)

    def _pid(self, okno):
        dane, format_ = self._wlasciwosc(okno, self.net_wm_pid)
        if dane and format_ == 32:
            return struct.unpack_from("@l", dane)[0]
        return None

    def _widoczne(self, okno):
        atrybuty = _Atrybuty()
        przed = _bledy[0]
        if not self.x.XGetWindowAttributes(self.dpy, okno, ctypes.byref(atrybuty)) or _bledy[0] != przed:
            return False
        return atrybuty.map_state == _IS_VIEWABLE

    def widoczne(self, okno):
        """Whether `okno` is mapped and viewable (xwininfo's "IsViewable")."""
        with self.blokada:
            return self._widoczne(int(okno))

    def _dzieci(self, okno):
        korzen, rodzic, dzieci, ile = _Window(), _Window(), ctypes.POINTER(_Window)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, okno, ctypes.byref(korzen), ctypes.byref(rodzic), ctypes.byref(dzieci),
                                 ctypes.byref(ile)):
            return []
        try:
            return [dzieci[i] for i in range(ile.value)]
        finally:
            if dzieci:
                self.x.XFree(dzieci)

    def szukaj(self, nazwa=None, pid=None):
        """The visible windows whose title matches `nazwa` (a regular expression, case ignored, as xdotool's
        search) or whose _NET_WM_PID is `pid`, in xdotool's order."""
        wzor = re.compile(nazwa, re.IGNORECASE) if nazwa is not None else None

        def pasuje(okno):
            # the cheaper test first: a window's title or process, then whether it is viewable
            if wzor is not None:
                if not any(wzor.search(n) for n in self._nazwa(okno)):
                    return False
            elif self._pid(okno) != pid:
                return False
            return self._widoczne(okno)

        def szukaj_pod(okno, znalezione):
            # xdotool checks all of a window's children first, then goes down into each of them in turn
            dzieci = self._dzieci(okno)
            znalezione.extend(d for d in dzieci if pasuje(d))
            for d in dzieci:
                szukaj_pod(d, znalezione)
            return znalezione

        with self.blokada:
            return szukaj_pod(self.root, [])

    # ---- screenshots ----
    def zrzut(self, plik):
        """The whole screen to a PNG file."""
        with self.blokada:
            atrybuty = _Atrybuty()
            self.x.XGetWindowAttributes(self.dpy, self.root, ctypes.byref(atrybuty))
            w, h = atrybuty.width, atrybuty.height
            obraz = self.x.XGetImage(self.dpy, self.root, 0, 0, w, h, 0xFFFFFFFF, _Z_PIXMAP)
            if not obraz:
                raise OSError("XGetImage failed")
            try:
                o = obraz.contents
                if o.bits_per_pixel != 32 or o.byte_order != 0:
                    raise OSError("unexpected screen format: %d bits, byte order %d" % (o.bits_per_pixel,
                                                                                       o.byte_order))
                surowe = ctypes.string_at(o.data, o.bytes_per_line * h)
                linia = o.bytes_per_line
            finally:
                self.x.XDestroyImage(obraz)
        wiersze = bytearray()
        for y in range(h):
            piksele = surowe[y * linia:y * linia + 4 * w]
            rgb = bytearray(3 * w)
            rgb[0::3], rgb[1::3], rgb[2::3] = piksele[2::4], piksele[1::4], piksele[0::4]
            wiersze += b"\0" + rgb

        def kawalek(typ, dane):
            return struct.pack(">I", len(dane)) + typ + dane + struct.pack(">I", zlib.crc32(typ + dane))

        with open(plik, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + kawalek(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                    kawalek(b"IDAT", zlib.compress(bytes(wiersze), 1)) + kawalek(b"IEND", b""))


_klienci = {}


def klient(ekran):
    """The walk's connection to `ekran` (a DISPLAY value), made on first use; None where it cannot be made, and
    the walk then runs the X tools as processes."""
    if not ekran:
        return None
    if ekran not in _klienci:
        try:
            _klienci[ekran] = KlientX(ekran)
        except OSError:
            _klienci[ekran] = None
    return _klienci[ekran]
