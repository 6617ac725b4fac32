# Sourced by the scripts that read outputs with GDAL's Python bindings: sets
# py to an interpreter that has them (Debian's /usr/bin/python3 carries
# them; another python3 found first on the PATH may not), or fails the test
# naming the package.
py=""
for p in python3 /usr/bin/python3; do
  if command -v "$p" >/dev/null && "$p" -c 'from osgeo import ogr, osr' 2>/dev/null; then py=$p; break; fi
done
if [[ -z $py ]]; then
  echo "ÉCHEC : GDAL pour python absent (paquet python3-gdal, scripts/dependances.txt)"
  exit 1
fi
