# silent_wav SECONDS FILE: 8-bit mono at 8000 Hz, silence. A "killed" sound of this length holds the game
# after a catch for as long as a test or a benchmark needs to act in that hold. Sourced, not run.
silent_wav() {
  local n=$(($1 * 8000))
  le32() { printf "$(printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)))"; }
  {
    printf 'RIFF'; le32 $((36 + n)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x01\x00'; le32 8000; le32 8000; printf '\x01\x00\x08\x00'
    printf 'data'; le32 "$n"
    head -c "$n" /dev/zero | tr '\0' '\200'
  } >"$2"
}
