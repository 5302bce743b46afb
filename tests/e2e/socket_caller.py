"""A caller on one end of a socket pair, the door on the other (MIRABET_COM1=fd:<N>), as a
BBS hands over its connection: what the door sends is read raw, the caller may stop reading
or read a little at a time, and the door's standard error may be a pipe nobody reads."""

import os
import socket
import subprocess
import time

from caller_lines import door_env
from harness import MIRABET


class SocketCaller:
    def __init__(self, casino, args=("1", "BBS", "GAP"), small_buffers=False, stderr=None,
                 speed=None, env=None):
        """`small_buffers`: 4 KiB socket buffers each way, so that a caller who stops
        reading fills the line within a screen; `stderr`: the door's standard error (a
        descriptor), else a pipe the test reads at the end."""
        self.ours, theirs = socket.socketpair()
        if small_buffers:
            theirs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
            self.ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        environment = door_env(speed, {"MIRABET_COM1": "fd:%d" % theirs.fileno()})
        environment.update(env or {})
        self.proc = subprocess.Popen([MIRABET] + list(args), cwd=casino.path,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=stderr if stderr is not None else subprocess.PIPE,
                                     pass_fds=(theirs.fileno(),), env=environment,
                                     start_new_session=True)
        theirs.close()
        self.got = bytearray()

    def read_some(self, timeout=0.2):
        """Reads what has come (at most 64 KiB), waiting up to `timeout`; b"" at the end."""
        self.ours.settimeout(timeout)
        try:
            chunk = self.ours.recv(65536)
        except socket.timeout:
            return None
        self.got.extend(chunk)
        return chunk

    def until(self, text, timeout=30):
        end = time.time() + timeout
        start = len(self.got)
        while text not in self.got[start:]:
            if time.time() > end:
                raise AssertionError("%r not received: %r" % (text, bytes(self.got[-300:])))
            if self.read_some() == b"":
                raise AssertionError("line closed before %r" % text)

    def keys(self, text, pause=0.05):
        for b in text:
            self.ours.sendall(bytes([b]))
            time.sleep(pause)

    def read_exactly(self, count, timeout=5):
        """Reads `count` bytes (fewer if the line closes or `timeout` passes)."""
        end = time.time() + timeout
        taken = 0
        while taken < count and time.time() < end:
            self.ours.settimeout(max(0.01, end - time.time()))
            try:
                chunk = self.ours.recv(count - taken)
            except socket.timeout:
                break
            if not chunk:
                break
            self.got.extend(chunk)
            taken += len(chunk)
        return taken

    def hang_up(self):
        self.ours.shutdown(socket.SHUT_RDWR)

    def wait_exit(self, timeout):
        """The exit code and the seconds waited for it."""
        started = time.monotonic()
        code = self.proc.wait(timeout)
        return code, time.monotonic() - started

    def stderr(self):
        if self.proc.stderr is None or self.proc.poll() is None:
            return ""
        return self.proc.stderr.read().decode("latin-1", "replace")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        if self.proc.stderr is not None:
            self.proc.stderr.close()
        self.ours.close()


def full_pipe():
    """A pipe whose reading end nobody reads, already full: (read end, write end). The
    write end is as a BBS hands it (blocking); it is filled through a description of the
    test's own, so the door's is left as it was."""
    r, w = os.pipe()
    filler = os.open("/proc/self/fd/%d" % w, os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(filler, b"x" * 4096)
    except BlockingIOError:
        pass
    finally:
        os.close(filler)
    return r, w
