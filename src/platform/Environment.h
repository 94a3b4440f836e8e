// Where the Windows services of the original live on this machine. Each root can be
// moved by an environment variable, which is how tests keep off the real user's files.
#pragma once

#include <QString>

namespace qvw::env {

// The registry file (QVW_REGISTRY; default $XDG_CONFIG_HOME/quorvel/registry.reg).
QString registryPath();
// The "Windows folder" holding the optional QVWR.Ini (QVW_WINDIR; default /etc/quorvel).
QString windowsDir();
// Mutexes, window registry and message endpoints (QVW_RUNTIME_DIR; default
// $XDG_RUNTIME_DIR/quorvel, else /tmp/quorvel-<uid>). Created on first use.
QString runtimeDir();
// The system short date format in the original's notation ("M/d/yyyy", "dd/MM/yyyy"):
// QVW_SHORT_DATE_FORMAT, else the locale's.
QString shortDateFormat();
// The system date separator: the first character of the short format that is not a
// letter.
QChar dateSeparator();
// The help folder ($XDG_DATA_HOME/quorvel/QVWHelp).
QString helpDir();

} // namespace qvw::env
