"""A caller handed over to the door the way a Linux BBS package does it: the drop file as the
package writes it, no NODES.BBS, and the caller's line on a pseudo-terminal left in cooked
mode, an inherited socket at a given descriptor, a socket pair announced by DOOR_SOCKET_FD,
or a TCP port the door connects back to. The BBS's hang-up sequence ends the visit.

A HandOver behaves as a harness Session: `caller` is the caller's screen (CP437, ANSI-BBS),
`type`, `enter`, `wait_for` and `raw` work on the caller's line."""

import fcntl
import os
import signal
import socket
import subprocess
import termios
import time

from harness import MIRABET, Session, _make_pty, _Side, faketime_env


class _CrLfSide(_Side):
    """The caller's side of a BBS that turns the door's line feeds into CR LF on their way
    out, as ENiGMA does."""

    def __init__(self, fd):
        super().__init__(fd, cp437=True)
        feed = self.stream.feed
        self.stream.feed = lambda data: feed(data.replace(b"\n", b"\r\n"))


def tcp_pair():
    """A connected loopback TCP pair: (the BBS's end, the door's end)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    bbs = socket.create_connection(listener.getsockname())
    door, _ = listener.accept()
    listener.close()
    return bbs, door


class HandOver(Session):
    """Starts `argv` (default: mirabet with `args`) in `cwd`.

    line: "pty" (the caller on a pseudo-terminal as standard input, output and error, its
    controlling terminal, in cooked mode with echo), "socket" (a loopback TCP socket at
    descriptor `at_fd`, standard input and output on /dev/null), "socketpair" (an AF_UNIX
    socket pair at `at_fd`), or "listen" (the door connects to a port the test listens on;
    `{port}` in argv is replaced by it; the door's standard input and output are a
    pseudo-terminal whose output is thrown away).
    pty_too: with a socket, a pseudo-terminal on standard input and output as well (Mystic);
    the caller is then on the pseudo-terminal and `unused` records what the socket receives.
    """

    def __init__(self, casino, args=(), argv=None, cwd=None, line="pty", at_fd=None,
                 pty_too=False, env=None, speed=20, crlf_out=False):
        self.casino = casino
        self.remote = True
        self.screen_side = None
        self._sock = None
        self._console_slave = None
        self.extra = []  # descriptors and sockets closed at the end
        self.pty_slave = None
        environment = dict(os.environ)
        environment.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "ansi"})
        for name in list(environment):
            if name.startswith("MIRABET_") or name == "DOOR_SOCKET_FD":
                del environment[name]
        if speed:
            environment.update(faketime_env())
            environment["FAKETIME"] = "+0 x%s" % speed
        environment.update(env or {})
        argv = list(argv) if argv else [MIRABET] + list(args)

        stdin = stdout = stderr = subprocess.DEVNULL
        stderr = subprocess.PIPE
        pass_fds = ()
        moves = []  # (from, to) done in the child before exec
        caller_fd = None
        ctty = False
        if line == "pty" or pty_too or line == "listen":
            master, slave = _make_pty()
            self.pty_slave = slave
            stdin = stdout = slave
            if line == "pty":
                stderr = slave
                caller_fd = master
                ctty = True
            self._pty_master = master
        if line == "socket":
            self._bbs, door = tcp_pair()
            self.extra.append(self._bbs)
            caller_fd = self._bbs.fileno()
            moves.append((door.detach(), at_fd))
        elif line == "socketpair":
            self._bbs, door = socket.socketpair()
            self.extra.append(self._bbs)
            caller_fd = self._bbs.fileno()
            moves.append((door.detach(), at_fd))
        elif line == "listen":
            self._listener = socket.socket()
            self._listener.bind(("127.0.0.1", 0))
            self._listener.listen(1)
            self.extra.append(self._listener)
            port = str(self._listener.getsockname()[1])
            argv = [a.replace("{port}", port) for a in argv]

        def child_setup():
            if ctty:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            for src, dst in moves:
                if src == dst:
                    os.set_inheritable(dst, True)
                else:
                    os.dup2(src, dst)
                    os.close(src)

        self.proc = subprocess.Popen(argv, cwd=cwd or casino.path, stdin=stdin, stdout=stdout,
                                     stderr=stderr, env=environment, start_new_session=True,
                                     pass_fds=tuple(dst for _, dst in moves),
                                     preexec_fn=child_setup)
        for src, _ in moves:
            os.close(src)
        if line == "listen":
            self._listener.settimeout(20)
            self._bbs, _ = self._listener.accept()
            self.extra.append(self._bbs)
            caller_fd = self._bbs.fileno()
            self._discard = _Side(self._pty_master, cp437=True)  # what goes there is lost
        self.caller_side = _CrLfSide(caller_fd) if crlf_out else _Side(caller_fd, cp437=True)
        self.line_fd = caller_fd
        self.sides = [self.caller_side]
        if line == "listen":
            self.sides.append(self._discard)
        elif pty_too:
            self.unused = self.caller_side
            self.caller_side = _Side(self._pty_master, cp437=True)
            self.line_fd = self._pty_master
            self.sides = [self.caller_side, self.unused]

    def pty_mode(self):
        """The pseudo-terminal's mode as the door left it: (canonical, echo)."""
        attrs = termios.tcgetattr(self.pty_slave)
        return bool(attrs[3] & termios.ICANON), bool(attrs[3] & termios.ECHO)

    def drop_line(self):
        """The BBS closes its end of the caller's line."""
        if self.caller_side.fd == getattr(self, "_pty_master", None):
            os.close(self._pty_master)
            self._pty_master = None
            self.caller_side.closed = True
        else:
            self._bbs.close()
            self.caller_side.closed = True

    def signal_sequence(self, steps):
        """Sends each (signal, seconds to wait) in turn until the door ends; the number of
        signals it took."""
        for n, (sig, seconds) in enumerate(steps, 1):
            if self.proc.poll() is not None:
                return n - 1
            try:
                os.killpg(self.proc.pid, sig)
            except OSError:
                pass
            end = time.time() + seconds
            while self.proc.poll() is None and time.time() < end:
                self.pump(0.05)
            if self.proc.poll() is not None:
                return n
        return len(steps) + 1

    def close(self):
        self.kill()
        for obj in self.extra:
            try:
                obj.close()
            except OSError:
                pass
        for fd in (getattr(self, "_pty_master", None), self.pty_slave):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self._pty_master = self.pty_slave = None
        if self.proc.stderr is not None:
            self.proc.stderr.close()
        self.sides = []


SYNCHRONET_HANGUP = [(signal.SIGHUP, 5), (signal.SIGTERM, 5), (signal.SIGKILL, 5)]
ENIGMA_HANGUP = [(signal.SIGHUP, 30)]
