// For the writers of this folder only: the end of libburn's write thread.
#pragma once

namespace platform::mastering {

// Waits (up to 10 s) until libburn's write thread of the last run has filed its final report.
// Reports must be queued (severity DEBUG) while the run goes.
void awaitWriteThreadEnd();

}  // namespace platform::mastering
