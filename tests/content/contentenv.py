"""Shared set-up of the content tests: where the assets are, and the tools on the import path."""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.environ.get("SLICEQUIZ_ASSETS_DIR", os.path.join(ROOT, "build", "assets"))
PYTHON = os.environ.get("SLICEQUIZ_PYTHON", sys.executable)

for sub in ("tools/common", "tools/fonts", "tools/manifest"):
    path = os.path.join(ROOT, sub)
    if path not in sys.path:
        sys.path.insert(0, path)


def run_tool(script, *args):
    """Runs a generator the way the build does; returns (exit code, stderr)."""
    proc = subprocess.run([PYTHON, os.path.join(ROOT, script), *args], capture_output=True, text=True, cwd=ROOT)
    return proc.returncode, proc.stderr
