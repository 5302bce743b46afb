# Sourced by .ci/run, play.sh and test.sh: the Debian packages the build and the tests need,
# installed when running as root; otherwise the missing ones are named and the script ends.
# clang and libclang-rt-dev build the fuzz harnesses (libFuzzer); libsodium-dev and
# nlohmann-json3-dev build the league, whose whole-program tests run Debian's binkd; telnet
# and tmux are the callers' real programs of the line tests (a telnet client, a UTF-8
# terminal). dpkg-dev (dpkg-shlibdeps) lets cpack name the Debian package's dependencies,
# and man-db checks its manual pages.
packages=(cmake g++ make libgtest-dev libbenchmark-dev python3-pyte faketime clang libclang-rt-dev
          libsodium-dev nlohmann-json3-dev binkd telnet tmux dpkg-dev man-db)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi
