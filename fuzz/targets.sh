# What fuzz/run and fuzz/keep share: each target's fuzzer, seeds and kept corpus.
# Sourced with $root set to the repository.

image_formats=(bmp gif pcx tga tif)

fuzzer_of() {
  case $1 in
    file) echo image_file_fuzzer ;;
    *) echo "$1_fuzzer" ;;
  esac
}

# The folder whose files the tests replay, and the extension each kept file gets.
kept_corpus_of() {
  case $1 in
    file) echo "$root/tests/data/image/fuzz_corpus/file" ;;
    model) echo "$root/tests/data/model/fuzz_corpus" ;;
    off | dxf | obj | stl | ply) echo "$root/tests/data/mesh/fuzz_corpus/$1" ;;
    *) echo "$root/tests/data/image/fuzz_corpus/$1" ;;
  esac
}

kept_extension_of() {
  case $1 in
    file) echo bin ;;
    model) echo qmd ;;
    *) echo "$1" ;;
  esac
}

# Seeds: the small valid files the tests keep, any extra seeds kept in fuzz/seeds, and
# what an earlier run kept. The file fuzzer's inputs start with a byte that picks the
# format (its index in image_formats).
seed_corpus() {
  local t=$1 corpus=$2 kept
  kept=$(kept_corpus_of "$t")
  [ -d "$kept" ] && cp -n "$kept"/* "$corpus/" 2>/dev/null || true
  case $t in
    file)
      local i file
      for i in "${!image_formats[@]}"; do
        for file in $(find "$root/tests/data/image" "$root/fuzz/seeds" -maxdepth 1 -type f \
                        -iname "*.${image_formats[$i]}"); do
          { printf "\\x0$i"; cat "$file"; } >"$corpus/seed_${i}_$(basename "$file")"
        done
      done
      ;;
    model)
      find "$root/fuzz/seeds" -type f -name "*.qmd" -exec cp -n {} "$corpus/" \; ;;
    off | dxf | obj | stl | ply)
      find "$root/tests/data/mesh" "$root/fuzz/seeds" -maxdepth 1 -type f -iname "*.$t" \
          -exec cp -n {} "$corpus/" \; ;;
    *)
      find "$root/tests/data/image" "$root/fuzz/seeds" -type f -iname "*.$t" \
          -exec cp -n {} "$corpus/" \; 2>/dev/null || true ;;
  esac
}
