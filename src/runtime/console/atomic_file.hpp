#pragma once
// Replacing a whole file so that it is always either the old file or the
// new one, whole, whoever else writes the same name at the same time.
#include <string>
#include <string_view>

namespace dorvan {

// Writes data to a new file beside path, created under a name nobody can
// guess (exclusively, never through a link), flushes it and renames it over
// path. A link at path is replaced, never followed; a folder, device, pipe
// or socket there is refused. An existing regular file's permissions are
// kept; a new file gets 0666 less the umask. False when it could not be
// done, with why (Spanish, UTF-8) when asked for; path is then as it was
// and no new file is left. Once a write succeeds, the new files a killed
// program left beside path are removed.
bool writeFileAtomic(const std::string& path, std::string_view data, std::string* why = nullptr);

}  // namespace dorvan
