// Checkpoints of the model, for work that may be given back whole (a
// dialog's Cancel). The evaluator logs the old bits of every word of the
// model that changes while one is open, the words TESSARO writes itself
// included (StoreContentWord), and puts them back. A change of many words
// at once (a component created or deleted, a library entry loaded, a model
// read) cannot be put back word by word: before the first such change, each
// open checkpoint has the model as it was when it began written, with the
// model's own writer, to the file it was given, for its caller to read
// back; its directory is made then, with those above it. The caller
// removes it. A model read in place of the one a checkpoint began with (a
// project opened) is not written first: that checkpoint has nothing left to
// give back.
#include "processor.h"
#include "tree.h"

#include "expriva/expriva.h"
#include "tessaro/tessaro.h"
#include "win/dos.h"
#include "win/exports.h"

#include <string>
#include <vector>

namespace tessaro {

using namespace qenvyn;

namespace {

struct Checkpoint {
    std::string snapshotPath; // where the model as it was is written
    bool written = false;     // the model as it was lies there
    bool failed = false;      // it could not be written there
    bool replaced = false;    // another model was read in its place first
};

std::vector<Checkpoint>& OpenCheckpoints()
{
    static auto* open = new std::vector<Checkpoint>; // callers may come in until the process ends
    return *open;
}

bool writingSnapshots = false;

// The directory a snapshot is written into is made only when one is, with
// those above it that are missing.
void MakeDirectoryOf(const std::string& path)
{
    for (auto slash = path.find_first_of("\\/"); slash != std::string::npos;
         slash = path.find_first_of("\\/", slash + 1))
        if (slash > 0 && path[slash - 1] != ':')
            _mkdir(path.substr(0, slash).c_str());
}

} // namespace

void BeforeManyWordsChange()
{
    std::vector<Checkpoint>& open = OpenCheckpoints();
    if (writingSnapshots)
        return;
    bool owed = false;
    for (const Checkpoint& checkpoint : open)
        owed = owed || (!checkpoint.written && !checkpoint.failed && !checkpoint.replaced);
    if (!owed)
        return;
    writingSnapshots = true;
    // The innermost first: each rewind goes on from where the last left the
    // words, back to when the next checkpoint out began.
    for (std::size_t depth = open.size(); depth > 0; --depth) {
        Checkpoint& checkpoint = open[depth - 1];
        if (checkpoint.written || checkpoint.failed || checkpoint.replaced)
            continue;
        expriva::internal::ExprivaRewindCheckpoint(static_cast<std::int32_t>(depth));
        MakeDirectoryOf(checkpoint.snapshotPath);
        checkpoint.written =
            !checkpoint.snapshotPath.empty() && WRITEVYNTOFILE(checkpoint.snapshotPath.c_str());
        checkpoint.failed = !checkpoint.written;
    }
    expriva::internal::ExprivaReplayCheckpoint();
    writingSnapshots = false;
}

void BeforeModelReplaced()
{
    for (Checkpoint& checkpoint : OpenCheckpoints())
        checkpoint.replaced = checkpoint.replaced || !checkpoint.written;
}

} // namespace tessaro

std::int32_t tessaro::internal::TessaroBeginCheckpoint(const char* snapshotPath) noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0}, [&] {
        std::vector<Checkpoint>& open = OpenCheckpoints();
        open.push_back({snapshotPath ? snapshotPath : ""});
        std::int32_t depth = expriva::internal::ExprivaBeginCheckpoint();
        return depth == static_cast<std::int32_t>(open.size()) ? depth : std::int32_t{0};
    });
}

std::int32_t tessaro::internal::TessaroEndCheckpoint(std::int32_t giveBack) noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0}, [&]() -> std::int32_t {
        std::vector<Checkpoint>& open = OpenCheckpoints();
        if (open.empty())
            return 0;
        const Checkpoint checkpoint = open.back();
        open.pop_back();
        if (!giveBack) {
            expriva::internal::ExprivaEndCheckpoint(0);
            return checkpoint.written ? 2 : checkpoint.failed ? -1 : 0;
        }
        if (checkpoint.written || checkpoint.failed || checkpoint.replaced) {
            expriva::internal::ExprivaEndCheckpoint(2);
            return checkpoint.written ? 2 : checkpoint.failed ? -1 : 3;
        }
        if (!expriva::internal::ExprivaEndCheckpoint(1))
            return 0;
        // What is worked out from the words follows them: the tree, the
        // geometry, and everything kept on the model's change count.
        NoteModelChanged();
        if (!TreeFollowsParents()) {
            Processor& p = TheProcessor();
            std::vector<LONG> active = p.activeReferences;
            std::vector<LONG> previous = p.previousActiveReferences;
            LONG counter = 0;
            CREATEVYNTREE(&counter);
            if (active.size() == p.activeReferences.size()) {
                p.activeReferences = std::move(active);
                p.previousActiveReferences = std::move(previous);
            }
        }
        TessaroRecalculateGeometryWhenAsked();
        return 1;
    });
}
