#include "slicing/StreamingSlicer.h"

#include "picture/PictureWriter.h"
#include "slicing/SliceEncoder.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

namespace tavelin {

namespace {

// Rows of one band, mapped straight from the system so that releasing them returns the
// memory at once.
class RowBlock {
public:
    explicit RowBlock(std::size_t bytes) : size_(bytes) {
        void* data =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED) {
            throw std::bad_alloc();
        }
        data_ = static_cast<std::uint8_t*>(data);
        // Fewer faults and TLB misses on the first writes, as for whole pictures.
        constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
        const auto begin = reinterpret_cast<std::uintptr_t>(data_);
        const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
        if (last > first) {
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }
    ~RowBlock() { ::munmap(data_, size_); }
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A band on its way: decoded, then encoded by the workers, then released.
struct BandState {
    const RowBand* band = nullptr;
    std::unique_ptr<RowBlock> block;
    std::size_t pending = 0; // slices not yet written
};

std::uint64_t BandBytes(const RowBand& band, int width) {
    return static_cast<std::uint64_t>(band.bottom - band.top) * static_cast<std::uint64_t>(width) *
           4;
}

// The row blocks a thread keeps from one picture for its next, as in a batch: their pages
// are then not faulted in afresh for every picture. At most KeptBytes of them.
constexpr std::uint64_t KeptBytes = std::uint64_t{64} << 20;
thread_local std::vector<std::unique_ptr<RowBlock>> keptBlocks;

// "152.6": mebibytes with one decimal.
std::string MiB(std::uint64_t bytes) {
    const std::uint64_t tenths = (bytes * 10 + (std::uint64_t{1} << 19)) >> 20;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

std::vector<RowBand> StreamingSlicer::Bands(const std::vector<PageArea>& areas,
                                            const std::vector<std::size_t>& written) {
    std::vector<std::size_t> byTop = written;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](std::size_t a, std::size_t b) { return areas[a].top < areas[b].top; });
    std::vector<RowBand> bands;
    for (std::size_t i : byTop) {
        const PageArea& a = areas[i];
        if (bands.empty() || a.top >= bands.back().bottom) {
            bands.push_back(RowBand{a.top, a.bottom, {}});
        }
        bands.back().bottom = std::max(bands.back().bottom, a.bottom);
        bands.back().areas.push_back(i);
    }
    for (RowBand& band : bands) {
        std::stable_sort(band.areas.begin(), band.areas.end(), [&](std::size_t a, std::size_t b) {
            return areas[a].bottom < areas[b].bottom;
        });
    }
    return bands;
}

void StreamingSlicer::CheckMemory(const std::vector<RowBand>& bands, int width,
                                  std::uint64_t memoryLimit, const std::filesystem::path& picture) {
    for (const RowBand& band : bands) {
        const std::uint64_t bytes = BandBytes(band, width);
        if (bytes > memoryLimit) {
            throw TavelinError("Nie można pociąć pliku " + picture.string() +
                               ": obszary w wierszach " + std::to_string(band.top) + "–" +
                               std::to_string(band.bottom - 1) +
                               " obrazu trzeba trzymać w pamięci razem, a to " + MiB(bytes) +
                               " MiB, więcej niż dopuszczalne " + MiB(memoryLimit) +
                               " MiB. Podziel je poziomymi liniami cięcia.");
        }
    }
}

PageResult StreamingSlicer::GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                         PictureRowReader& rows, const PageSettings& settings,
                                         const std::string& caption, std::uint64_t memoryLimit,
                                         const PageGenerator::Progress& progress, int threads) {
    const int width = rows.width();
    const int height = rows.height();
    PagePlan plan(grid, settings, width, height);
    const std::vector<PageArea>& areas = plan.areas;
    const std::vector<std::size_t>& jobs = plan.written;
    std::vector<SliceOutcome>& outcomes = plan.outcomes;
    const std::vector<RowBand> bands = Bands(areas, jobs);
    CheckMemory(bands, width, memoryLimit, rows.path());

    const std::filesystem::path folder = pagePath.parent_path();
    // Slices written for a caller that flushes later are flushed with the folder.
    const AtomicFile::Deferred flushLater = AtomicFile::FlushLater::Active();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::uint64_t widest = 0;
    for (const RowBand& band : bands) {
        widest = std::max(widest, BandBytes(band, width));
    }
    // Two bands let the decoder fill one while the other is encoded.
    const std::uint64_t budget = std::min(memoryLimit, 2 * widest);

    std::vector<BandState> states(bands.size());
    std::vector<std::size_t> bandOf(areas.size());
    for (std::size_t b = 0; b < bands.size(); ++b) {
        states[b].band = &bands[b];
        states[b].pending = bands[b].areas.size();
        for (std::size_t i : bands[b].areas) {
            bandOf[i] = b;
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> ready;                // areas whose rows are all decoded
    std::vector<std::unique_ptr<RowBlock>> spare; // released rows, kept for the next band
    std::uint64_t liveBytes = 0;                  // rows of bands not yet released
    std::uint64_t spareBytes = 0;
    for (std::unique_ptr<RowBlock>& block : keptBlocks) {
        if (spareBytes + block->size() <= budget) {
            spareBytes += block->size();
            spare.push_back(std::move(block));
        }
    }
    keptBlocks.clear();
    std::size_t liveBands = 0;
    bool decoded = false;
    bool failed = false;
    std::size_t failedArea = areas.size();
    std::string failure;
    int done = 0;
    const int total = static_cast<int>(jobs.size());

    // Encodes one ready area; called with the lock held, returns with it held.
    auto encode = [&](std::unique_lock<std::mutex>& held, std::size_t i) {
        const PageArea& a = areas[i];
        BandState& state = states[bandOf[i]];
        const std::uint8_t* origin = state.block->data() +
                                     static_cast<std::size_t>(a.top - state.band->top) * stride +
                                     static_cast<std::size_t>(a.left) * 4;
        held.unlock();
        bool ok = true;
        std::string error;
        try {
            outcomes[i] = SliceEncoder::Write(
                PixelView{origin, a.right - a.left, a.bottom - a.top, stride, 32}, a,
                settings.targetSsim, folder);
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
        held.lock();
        if (!ok) {
            if (i < failedArea) { // report the first failing area in output order
                failedArea = i;
                failure = error;
            }
            failed = true;
        } else {
            ++done;
            if (progress) {
                progress(done, total);
            }
        }
        if (--state.pending == 0) {
            liveBytes -= state.block->size();
            spareBytes += state.block->size();
            --liveBands;
            spare.push_back(std::move(state.block));
        }
        changed.notify_all();
    };

    auto worker = [&] {
        const AtomicFile::FlushLater scope(flushLater);
        std::unique_lock held(lock);
        for (;;) {
            changed.wait(held, [&] { return failed || !ready.empty() || decoded; });
            if (failed || ready.empty()) {
                return;
            }
            const std::size_t i = ready.front();
            ready.pop_front();
            encode(held, i);
        }
    };

    // Rows for a band: spare rows when they are large enough, otherwise new ones once
    // the memory budget allows. While waiting, the decoder encodes too.
    auto acquire = [&](BandState& state) {
        const std::uint64_t need = BandBytes(*state.band, width);
        std::unique_lock held(lock);
        for (;;) {
            if (failed) {
                return false;
            }
            auto fit = std::find_if(spare.begin(), spare.end(),
                                    [&](const auto& block) { return block->size() >= need; });
            if (fit != spare.end()) {
                state.block = std::move(*fit);
                spare.erase(fit);
                spareBytes -= state.block->size();
                break;
            }
            if (liveBands == 0 || liveBytes + need <= budget) {
                if (liveBytes + spareBytes + need > budget) {
                    spare.clear();
                    spareBytes = 0;
                }
                held.unlock();
                std::unique_ptr<RowBlock> block;
                try {
                    block = std::make_unique<RowBlock>(static_cast<std::size_t>(need));
                } catch (const std::bad_alloc&) {
                    throw TavelinError("Nie można pociąć pliku " + rows.path().string() +
                                       ": za mało pamięci na " + MiB(need) +
                                       " MiB wierszy obrazu.");
                }
                held.lock();
                state.block = std::move(block);
                break;
            }
            if (!ready.empty()) {
                const std::size_t i = ready.front();
                ready.pop_front();
                encode(held, i);
            } else {
                changed.wait(held);
            }
        }
        liveBytes += state.block->size();
        ++liveBands;
        return true;
    };

    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    count = std::clamp(count, 1, std::max(1, total));
    std::vector<std::thread> pool;
    try {
        for (int k = 0; k < count; ++k) {
            pool.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // No thread to spare: the decoder encodes while it waits, and at the end.
    }

    std::exception_ptr decodeFailure;
    try {
        constexpr int batch = 16;
        std::vector<std::uint8_t> scratch(stride * batch);
        std::uint8_t* pointers[batch];
        std::size_t nextBand = 0;
        std::vector<std::size_t> nextArea(bands.size(), 0);
        int y = 0;
        while (y < height) {
            BandState* state = nullptr;
            int end = std::min(height, y + batch);
            if (nextBand < bands.size() && y >= bands[nextBand].top) {
                state = &states[nextBand];
                if (!state->block && !acquire(*state)) {
                    break;
                }
                const RowBand& band = bands[nextBand];
                end = std::min(end, band.bottom);
                // Stop where a slice can start, so that it starts at once.
                end = std::min(end, areas[band.areas[nextArea[nextBand]]].bottom);
            } else if (nextBand < bands.size()) {
                end = std::min(end, bands[nextBand].top);
            }
            for (int k = 0; k < end - y; ++k) {
                pointers[k] = state
                                  ? state->block->data() +
                                        static_cast<std::size_t>(y + k - state->band->top) * stride
                                  : scratch.data() + static_cast<std::size_t>(k) * stride;
            }
            rows.readRows(pointers, end - y);
            y = end;
            if (state) {
                const RowBand& band = bands[nextBand];
                std::size_t& next = nextArea[nextBand];
                std::lock_guard held(lock);
                const std::size_t before = next;
                for (; next < band.areas.size() && areas[band.areas[next]].bottom <= y; ++next) {
                    ready.push_back(band.areas[next]);
                }
                if (next != before) {
                    changed.notify_all();
                }
                if (y == band.bottom) {
                    ++nextBand;
                }
            }
            std::lock_guard held(lock);
            if (failed) { // an encoder failed: nothing more is decoded
                break;
            }
        }
        if (y == height) {
            rows.finish();
        }
    } catch (...) {
        decodeFailure = std::current_exception();
    }
    {
        std::lock_guard held(lock);
        decoded = true;
        if (decodeFailure) {
            failed = true;
        }
    }
    changed.notify_all();
    worker(); // the slices still waiting are encoded here too
    for (std::thread& t : pool) {
        t.join();
    }
    if (decodeFailure) {
        std::rethrow_exception(decodeFailure);
    }
    if (failed) {
        throw TavelinError(failure);
    }
    // Every band was released: the largest blocks are kept for this thread's next picture.
    std::sort(spare.begin(), spare.end(),
              [](const auto& a, const auto& b) { return a->size() > b->size(); });
    std::uint64_t keptBytes = 0;
    for (std::unique_ptr<RowBlock>& block : spare) {
        if (keptBytes + block->size() <= KeptBytes) {
            keptBytes += block->size();
            keptBlocks.push_back(std::move(block));
        }
    }
    spare.clear();

    return plan.WritePage(grid, pagePath, settings, caption, flushLater);
}

} // namespace tavelin
