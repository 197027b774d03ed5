#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows zip, built from build/win64 and build/win32, and its listing.
set -euo pipefail
cd "$(dirname "$0")/../.."
zip=$(scripts/package.sh windows | tail -n 1)
tests/package/check_zip.sh "$zip"
