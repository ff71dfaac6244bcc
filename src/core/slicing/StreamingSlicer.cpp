#include "slicing/StreamingSlicer.h"

#include "i18n/Translate.h"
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

// The rows held for the bands under way, within a budget: blocks of released bands are
// kept as spares for the next, and dropped when a new block would not fit beside them.
// Guarded by the caller's lock.
class RowMemory {
public:
    // Starts with the blocks this thread kept from its last picture that fit the budget.
    explicit RowMemory(std::uint64_t budget) : budget_(budget) {
        for (std::unique_ptr<RowBlock>& block : keptBlocks) {
            if (spareBytes_ + block->size() <= budget_) {
                spareBytes_ += block->size();
                spare_.push_back(std::move(block));
            }
        }
        keptBlocks.clear();
    }

    // A spare block of at least need bytes, or nothing.
    std::unique_ptr<RowBlock> TakeSpare(std::uint64_t need) {
        auto fit = std::find_if(spare_.begin(), spare_.end(),
                                [&](const auto& block) { return block->size() >= need; });
        if (fit == spare_.end()) {
            return nullptr;
        }
        std::unique_ptr<RowBlock> block = std::move(*fit);
        spare_.erase(fit);
        spareBytes_ -= block->size();
        return block;
    }
    // Whether a new block of need bytes may be made now: always when no band holds rows.
    // Drops the spare blocks when they and it would not fit the budget together.
    bool MakeRoomFor(std::uint64_t need) {
        if (liveBands_ != 0 && liveBytes_ + need > budget_) {
            return false;
        }
        if (liveBytes_ + spareBytes_ + need > budget_) {
            spare_.clear();
            spareBytes_ = 0;
        }
        return true;
    }
    // A band's block goes into use, and back to the spares once its slices are written.
    void Hold(const RowBlock& block) {
        liveBytes_ += block.size();
        ++liveBands_;
    }
    void Release(std::unique_ptr<RowBlock> block) {
        liveBytes_ -= block->size();
        spareBytes_ += block->size();
        --liveBands_;
        spare_.push_back(std::move(block));
    }
    // Once every band was released: the largest blocks are kept for this thread's next
    // picture.
    void KeepForNextPicture() {
        std::sort(spare_.begin(), spare_.end(),
                  [](const auto& a, const auto& b) { return a->size() > b->size(); });
        std::uint64_t keptBytes = 0;
        for (std::unique_ptr<RowBlock>& block : spare_) {
            if (keptBytes + block->size() <= KeptBytes) {
                keptBytes += block->size();
                keptBlocks.push_back(std::move(block));
            }
        }
        spare_.clear();
    }

private:
    std::uint64_t budget_;
    std::vector<std::unique_ptr<RowBlock>> spare_; // released rows, kept for the next band
    std::uint64_t liveBytes_ = 0;                  // rows of bands not yet released
    std::uint64_t spareBytes_ = 0;
    std::size_t liveBands_ = 0;
};

// One picture on its way: the bands' rows (RowMemory), the queue of slices whose rows are
// decoded, the workers that encode them, and the decoder that fills the bands.
class StreamingRun {
public:
    StreamingRun(PagePlan& plan, const std::vector<RowBand>& bands, PictureRowReader& rows,
                 const PageSettings& settings, const std::filesystem::path& folder,
                 std::uint64_t memoryLimit, const PageGenerator::Progress& progress)
        : plan_(plan), bands_(bands), rows_(rows), settings_(settings), folder_(folder),
          progress_(progress), width_(rows.width()),
          stride_(static_cast<std::size_t>(rows.width()) * 4),
          memory_(Budget(bands, rows.width(), memoryLimit)), states_(bands.size()),
          bandOf_(plan.areas.size()), failedArea_(plan.areas.size()),
          total_(static_cast<int>(plan.written.size())) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            states_[b].band = &bands[b];
            states_[b].pending = bands[b].areas.size();
            for (std::size_t i : bands[b].areas) {
                bandOf_[i] = b;
            }
        }
    }

    // Encodes every slice on up to threads workers (0: every core) while this thread
    // decodes; throws the first failure, of the decoder or of the first failing area in
    // output order.
    void Run(int threads, AtomicFile::Deferred flushLater) {
        int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
        count = std::clamp(count, 1, std::max(1, total_));
        std::vector<std::thread> pool;
        try {
            for (int k = 0; k < count; ++k) {
                pool.emplace_back([this, flushLater] { Work(flushLater); });
            }
        } catch (const std::system_error&) {
            // No thread to spare: the decoder encodes while it waits, and at the end.
        }

        std::exception_ptr decodeFailure;
        try {
            Decode();
        } catch (...) {
            decodeFailure = std::current_exception();
        }
        {
            std::lock_guard held(lock_);
            decoded_ = true;
            if (decodeFailure) {
                failed_ = true;
            }
        }
        changed_.notify_all();
        Work(flushLater); // the slices still waiting are encoded here too
        for (std::thread& t : pool) {
            t.join();
        }
        if (decodeFailure) {
            std::rethrow_exception(decodeFailure);
        }
        if (failed_) {
            throw TavelinError(failure_);
        }
        memory_.KeepForNextPicture();
    }

private:
    // Two bands let the decoder fill one while the other is encoded.
    static std::uint64_t Budget(const std::vector<RowBand>& bands, int width,
                                std::uint64_t memoryLimit) {
        std::uint64_t widest = 0;
        for (const RowBand& band : bands) {
            widest = std::max(widest, BandBytes(band, width));
        }
        return std::min(memoryLimit, 2 * widest);
    }

    // --- The slice queue ---

    // Encodes one ready area; called with the lock held, returns with it held.
    void Encode(std::unique_lock<std::mutex>& held, std::size_t i) {
        const PageArea& a = plan_.areas[i];
        BandState& state = states_[bandOf_[i]];
        const std::uint8_t* origin = state.block->data() +
                                     static_cast<std::size_t>(a.top - state.band->top) * stride_ +
                                     static_cast<std::size_t>(a.left) * 4;
        held.unlock();
        bool ok = true;
        std::string error;
        try {
            plan_.outcomes[i] = SliceEncoder::Write(
                PixelView{origin, a.right - a.left, a.bottom - a.top, stride_, 32}, a,
                settings_.targetSsim, folder_);
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
        held.lock();
        if (!ok) {
            if (i < failedArea_) { // report the first failing area in output order
                failedArea_ = i;
                failure_ = error;
            }
            failed_ = true;
        } else {
            ++done_;
            if (progress_) {
                progress_(done_, total_);
            }
        }
        if (--state.pending == 0) {
            memory_.Release(std::move(state.block));
        }
        changed_.notify_all();
    }

    // Encodes ready slices until every band is decoded and none is left, or one failed.
    void Work(AtomicFile::Deferred flushLater) {
        const AtomicFile::FlushLater scope(flushLater);
        std::unique_lock held(lock_);
        for (;;) {
            changed_.wait(held, [&] { return failed_ || !ready_.empty() || decoded_; });
            if (failed_ || ready_.empty()) {
                return;
            }
            const std::size_t i = ready_.front();
            ready_.pop_front();
            Encode(held, i);
        }
    }

    // --- The row blocks ---

    // Rows for a band: spare rows when they are large enough, otherwise new ones once the
    // memory budget allows. While waiting, the decoder encodes too. False once a slice
    // failed.
    bool Acquire(BandState& state) {
        const std::uint64_t need = BandBytes(*state.band, width_);
        std::unique_lock held(lock_);
        for (;;) {
            if (failed_) {
                return false;
            }
            if (std::unique_ptr<RowBlock> spare = memory_.TakeSpare(need)) {
                state.block = std::move(spare);
                break;
            }
            if (memory_.MakeRoomFor(need)) {
                held.unlock();
                std::unique_ptr<RowBlock> block;
                try {
                    block = std::make_unique<RowBlock>(static_cast<std::size_t>(need));
                } catch (const std::bad_alloc&) {
                    throw TavelinError(
                        Format(Tr("Nie można pociąć pliku %1: za mało pamięci na %2 MiB "
                                  "wierszy obrazu."),
                               rows_.path().string(), MiB(need)));
                }
                held.lock();
                state.block = std::move(block);
                break;
            }
            if (!ready_.empty()) {
                const std::size_t i = ready_.front();
                ready_.pop_front();
                Encode(held, i);
            } else {
                changed_.wait(held);
            }
        }
        memory_.Hold(*state.block);
        return true;
    }

    // --- The decoding bands ---

    // Decodes the picture top to bottom into the bands' rows, rows no band needs into
    // scratch, and queues each slice as soon as its last row is in.
    void Decode() {
        const int height = rows_.height();
        constexpr int batch = 16;
        std::vector<std::uint8_t> scratch(stride_ * batch);
        std::uint8_t* pointers[batch];
        std::size_t nextBand = 0;
        std::vector<std::size_t> nextArea(bands_.size(), 0);
        int y = 0;
        while (y < height) {
            BandState* state = nullptr;
            int end = std::min(height, y + batch);
            if (nextBand < bands_.size() && y >= bands_[nextBand].top) {
                state = &states_[nextBand];
                if (!state->block && !Acquire(*state)) {
                    break;
                }
                const RowBand& band = bands_[nextBand];
                end = std::min(end, band.bottom);
                // Stop where a slice can start, so that it starts at once.
                end = std::min(end, plan_.areas[band.areas[nextArea[nextBand]]].bottom);
            } else if (nextBand < bands_.size()) {
                end = std::min(end, bands_[nextBand].top);
            }
            for (int k = 0; k < end - y; ++k) {
                pointers[k] = state
                                  ? state->block->data() +
                                        static_cast<std::size_t>(y + k - state->band->top) * stride_
                                  : scratch.data() + static_cast<std::size_t>(k) * stride_;
            }
            rows_.readRows(pointers, end - y);
            y = end;
            if (state) {
                const RowBand& band = bands_[nextBand];
                std::size_t& next = nextArea[nextBand];
                std::lock_guard held(lock_);
                const std::size_t before = next;
                for (; next < band.areas.size() && plan_.areas[band.areas[next]].bottom <= y;
                     ++next) {
                    ready_.push_back(band.areas[next]);
                }
                if (next != before) {
                    changed_.notify_all();
                }
                if (y == band.bottom) {
                    ++nextBand;
                }
            }
            std::lock_guard held(lock_);
            if (failed_) { // an encoder failed: nothing more is decoded
                break;
            }
        }
        if (y == height) {
            rows_.finish();
        }
    }

    PagePlan& plan_;
    const std::vector<RowBand>& bands_;
    PictureRowReader& rows_;
    const PageSettings& settings_;
    const std::filesystem::path& folder_;
    const PageGenerator::Progress& progress_;
    const int width_;
    const std::size_t stride_;

    std::mutex lock_; // guards everything below
    std::condition_variable changed_;
    RowMemory memory_;
    std::vector<BandState> states_;
    std::vector<std::size_t> bandOf_;
    std::deque<std::size_t> ready_; // areas whose rows are all decoded
    bool decoded_ = false;
    bool failed_ = false;
    std::size_t failedArea_;
    std::string failure_;
    int done_ = 0;
    const int total_;
};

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
            throw TavelinError(Format(Tr("Nie można pociąć pliku %1: obszary w wierszach %2–%3 "
                                         "obrazu trzeba trzymać w pamięci razem, a to %4 MiB, "
                                         "więcej niż dopuszczalne %5 MiB. Podziel je poziomymi "
                                         "liniami cięcia."),
                                      picture.string(), band.top, band.bottom - 1, MiB(bytes),
                                      MiB(memoryLimit)));
        }
    }
}

PageResult StreamingSlicer::GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                         PictureRowReader& rows, const PageSettings& settings,
                                         const std::string& caption, std::uint64_t memoryLimit,
                                         const PageGenerator::Progress& progress, int threads) {
    PagePlan plan(grid, settings, rows.width(), rows.height());
    const std::vector<RowBand> bands = Bands(plan.areas, plan.written);
    CheckMemory(bands, rows.width(), memoryLimit, rows.path());

    const std::filesystem::path folder = pagePath.parent_path();
    // Slices written for a caller that flushes later are flushed with the folder.
    const AtomicFile::Deferred flushLater = AtomicFile::FlushLater::Active();
    StreamingRun(plan, bands, rows, settings, folder, memoryLimit, progress)
        .Run(threads, flushLater);
    return plan.WritePage(grid, pagePath, settings, caption, flushLater);
}

} // namespace tavelin
