#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# run_orca.py PREFS_DIR: the screen reader Orca, started as its own launcher starts it, less one
# step: that launcher kills (with --replace) or gives way to every other Orca of the same user on
# the whole machine, whatever its session. This one lives on its own D-Bus session and touches no
# other process.
import sys

from orca import orca

manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
