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
