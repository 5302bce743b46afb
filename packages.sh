# Sourced by .ci/run, play.sh and test.sh: the Debian packages of the build and of the tests,
# and need_packages, which installs the missing ones of a list when running as root and
# otherwise names them and ends the script.
#
# build_packages build mirabet and mirainit (all that playing needs).
# league_packages build miraleague as well: libsodium-dev and nlohmann-json3-dev, found by
# pkg-config; without them the build leaves the league out.
# test_packages run the suite: GoogleTest and Google Benchmark, pyte and libfaketime for the
# whole-program tests; clang and libclang-rt-dev build the fuzz harnesses (libFuzzer); the
# league's whole-program tests run Debian's binkd; telnet and tmux are the callers' real
# programs of the line tests (a telnet client, a UTF-8 terminal); dpkg-dev (dpkg-shlibdeps)
# lets cpack name the Debian package's dependencies, and man-db checks its manual pages;
# hjson-go reads ENiGMA's menu file of the setup guide as ENiGMA's hjson does; lld links
# mirabet with its code in the order of casino/code_order.txt, as the suite checks (without
# it GNU ld links it unordered).
build_packages=(cmake g++ make)
league_packages=(libsodium-dev nlohmann-json3-dev pkg-config)
test_packages=(libgtest-dev libbenchmark-dev python3-pyte faketime clang libclang-rt-dev
               binkd telnet tmux dpkg-dev man-db hjson-go lld)

# The packages of the lists given (names of arrays) that are not installed, in `missing`.
missing_packages() {
    missing=()
    local list p
    for list in "$@"; do
        local -n names=$list
        for p in "${names[@]}"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
        done
    done
}

# Who holds one of apt's lock files (another apt-get, dpkg or unattended-upgrades at work):
# "the lock /var/lib/dpkg/lock-frontend, held by apt-get (process 1234)", from the kernel's
# table of locks (/proc/locks, by the file's inode); nothing and status 1 when none is held.
apt_lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
                /var/cache/apt/archives/lock)
apt_lock_holder() {
    local lock inode pid
    for lock in "${apt_lock_files[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        pid=$(awk -v inode="$inode" '{ split($(NF-2), id, ":"); if (id[3] == inode) { print $(NF-3); exit } }' \
              /proc/locks 2>/dev/null)
        [ -n "$pid" ] || continue
        if [ "$pid" -gt 0 ] 2>/dev/null; then
            echo "the lock $lock, held by $(ps -o comm= -p "$pid" 2>/dev/null || echo "a program") (process $pid)"
        else
            echo "the lock $lock, held by another program"
        fi
        return 0
    done
    return 1
}

# need_packages LIST...: installs the missing packages of the lists (root), or names them.
need_packages() {
    missing_packages "$@"
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" != 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    local holder log
    if holder=$(apt_lock_holder); then
        echo "Cannot install ${missing[*]}: another program is installing packages now:" >&2
        echo "$holder." >&2
        echo "Wait until it has finished, then run this again." >&2
        exit 1
    fi
    if ! log=$( { apt-get update -qq &&
                  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; } 2>&1 >/dev/null); then
        if holder=$(apt_lock_holder) || grep -qi "could not get lock\|unable to acquire" <<<"$log"; then
            echo "Cannot install ${missing[*]}: another program is installing packages now" >&2
            echo "(${holder:-apt says its lock is taken}: apt-get, dpkg or unattended-upgrades)." >&2
            echo "Wait until it has finished, then run this again." >&2
        else
            echo "Cannot install ${missing[*]}: apt-get failed:" >&2
        fi
        echo "$log" >&2
        exit 1
    fi
}
