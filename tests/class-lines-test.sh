#!/usr/bin/env bash
# Runs scripts/class-lines over source trees made here: a class with 801 lines of definitions
# over two files is named and fails the run, one with 800 is not; the forms that hide a
# definition's end (a defaulted destructor, braces in literals and comments, brace
# initializers, a return type on a line of its own, a nested type, a namespace's functions)
# are counted as written; and the application model's sources pass at 700 lines, fail at 701.
#
# usage: tests/class-lines-test.sh scripts/class-lines
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Prints a body of `count` lines in all for the member function `name` of `owner`.
definition() {
  local owner=$1 name=$2 count=$3
  echo "void $owner::$name()"
  echo "{"
  for ((k = 0; k < count - 3; k++)); do echo "    ++m_calls;"; done
  echo "}"
}

# Every form below counts 13 lines for Tricky, 5 for Tricky::Part, and nothing for Tools.
tricky() {
  cat <<'EOF'
#include "Tricky.h"

namespace pm {

namespace {

// void Tricky::notADefinition() { a comment }
const QString kBrace = QStringLiteral("}");

} // namespace

Tricky::Tricky(int calls)
    : Base(calls)
    , m_open{'{'}
    , m_calls{calls}
{
    const auto text = R"(}})";
}

Tricky::~Tricky() = default;

std::optional<Tricky::Part>
Tricky::part() const
{
    return u'}' == 1'000 ? std::nullopt : std::optional<Part>(); /* } */
}

Tricky::Part::Part()
{
    int x = 1;
    ++x;
}

int Tools::helper()
{
    return 1;
}

} // namespace pm
EOF
}

make_tree() {
  local tree=$1 over=$2 under=$3 model=$4
  mkdir -p "$tree/App" "$tree/Big"
  {
    echo "namespace pm {"
    definition Over first 400
    echo
    echo "} // namespace pm"
  } >"$tree/Big/Over.cpp"
  {
    echo "namespace pm {"
    definition Over second $((over - 400))
    echo "} // namespace pm"
  } >"$tree/Big/OverMore.cpp"
  {
    echo "namespace pm {"
    definition Under only "$under"
    echo "} // namespace pm"
  } >"$tree/Big/Under.cpp"
  printf 'namespace pm::Tools {\nint helper();\n}\nnamespace pm {\nclass Tricky {\n    struct Part {};\n};\n}\n' \
    >"$tree/Big/Tricky.h"
  tricky >"$tree/Big/Tricky.cpp"
  for ((k = 0; k < model - 1; k++)); do echo "//"; done >"$tree/App/AppModel.cpp"
  echo "//" >"$tree/App/AppModelParts.cpp"
}

expect_run() {
  local tree=$1 wanted_status=$2
  shift 2
  local status=0
  "$script" --top 100 "$tree" >"$work/output" || status=$?
  [[ $status == "$wanted_status" ]] || fail "$tree: exit status $status, expected $wanted_status; it printed: $(cat "$work/output")"
}

make_tree "$work/over" 801 800 700
expect_run "$work/over" 1
grep -q "Over has 801 lines of definitions (more than 800) in Big/Over.cpp, Big/OverMore.cpp" "$work/output" \
  || fail "a class over 800 lines across two files is not named with its lines and files"
grep -q "Under has" "$work/output" && fail "a class of exactly 800 lines is named as over the limit"
grep -q "AppModel" "$work/output" && fail "the app model's 700 lines are named as over the limit"
grep -Eq "^ +13 Tricky \(1 files\)$" "$work/output" || fail "Tricky's definitions are not counted as 13 lines: $(grep Tricky "$work/output")"
grep -Eq "^ +5 Tricky::Part \(1 files\)$" "$work/output" || fail "the nested type's definition is not counted for Tricky::Part"
grep -q "Tools" "$work/output" && fail "a namespace's function is counted as a class's"

make_tree "$work/under" 800 800 700
expect_run "$work/under" 0

make_tree "$work/model" 800 800 701
expect_run "$work/model" 1
grep -q "App/AppModel\*.cpp have 701 lines together (more than 700)" "$work/output" \
  || fail "the app model's sources over 700 lines are not named"

if ((failures)); then
  echo "$failures check(s) of scripts/class-lines failed"
  exit 1
fi
echo "scripts/class-lines: all checks passed"
