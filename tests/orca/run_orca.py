#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# run_orca.py PREFS_DIR: the screen reader Orca, started as its own launcher starts it, less one
# step: that launcher kills (with --replace) or gives way to every other Orca of the same user on
# the whole machine, whatever its session. This one lives on its own D-Bus session and touches no
# other process. The launchers of Orca 43 (Debian 12) and Orca 48 (Debian 13) differ: each is
# followed here, its modules imported in its order.
import sys

import gi

gi.require_version("Atspi", "2.0")
from orca.orca_platform import version  # noqa: E402

if int(version.split(".")[0]) >= 48:
    from orca import debug, debugging_tools_manager, messages, settings  # noqa: E402,F401
    from orca import script_manager, settings_manager  # noqa: E402,F401

    manager = settings_manager.get_manager()
    manager.activate(sys.argv[1], {})
    sys.path.insert(0, manager.get_prefs_dir())
    from orca import orca  # noqa: E402
else:
    from orca import debug, messages, settings  # noqa: E402,F401
    from orca import orca  # noqa: E402

    manager = orca.getSettingsManager()
    manager.activate(sys.argv[1], {})
    sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
