# Sourced by the project's scripts, which take no arguments (only JOBS from the environment):
# --help or -h prints the calling script's opening comment, anything else is refused with the
# usage line that opens it (exit 2).
for argument in "$@"; do
  if [ "$argument" = --help ] || [ "$argument" = -h ]; then
    awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
    exit 0
  fi
done
if [ $# -gt 0 ]; then
  echo "$0: unexpected argument \"$1\"" >&2
  awk 'NR == 2 { sub(/^# ?/, ""); print }' "$0" >&2
  exit 2
fi
