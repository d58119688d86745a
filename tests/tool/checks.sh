# The tool scripts' shared checks (sourced): fail records a failure and goes on; finish ends
# the script, with exit status 1 when anything failed.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# finish WHAT: the closing line.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all $1 checks passed"
  exit 0
}

# map FILE CODE X Y ...: a 256-byte map of those objects.
map() {
  local file=$1
  shift
  : >"$file"
  while [ $# -ge 3 ]; do
    printf "\\$(printf %03o "$1")\\$(printf %03o "$2")\\$(printf %03o "$3")" >>"$file"
    shift 3
  done
  head -c $((256 - $(stat -c %s "$file"))) /dev/zero >>"$file"
}
