#include "slicing/StreamingSlicer.h"

#include "i18n/Translate.h"
#include "picture/JpegRowWriter.h"
#include "picture/PictureWriter.h"
#include "slicing/SliceEncoder.h"
#include "slicing/SliceFormats.h"
#include "util/AtomicFile.h"
#include "util/CoreCount.h"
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
    // Throws std::bad_alloc when the mapping is refused, and owns the mapping until destruction.
    // Copying is deleted because two owners would unmap the same rows twice.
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
        // The start is rounded up and the end down to 2 MiB, so the hint covers only whole huge
        // pages inside the block. A 5 MiB block starting 1 MiB past a boundary gets it for the 4
        // MiB from 2 to 6. The result is ignored, since the block works without it.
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

// Four bytes per pixel, multiplied in 64 bits so that wide, tall bands do not overflow int: 1000
// rows of 10000 pixels take 40000000 bytes.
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
    // Adding half of 2^20 before the shift rounds to the nearest tenth: 40000000 bytes give 381
    // tenths, "38.1".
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

// Whether an area's file is a plain JPEG, which is written row by row as the rows come.
// E-mail cells take their slice's mean colour, which only the whole band gives.
bool WrittenByRows(const PageArea& area) {
    return area.format == PictureFormat::Jpeg && !area.automatic && area.file2x.empty() &&
           !area.email;
}

// Rows of bands whose every slice is written by rows go through a ring of small chunks
// instead of whole bands: the slices' encoders take each chunk while it is still in the
// cache, a slice is written as soon as its last row is decoded, and no band's rows are
// faulted in afresh.
constexpr int ChunkRows = 32;
constexpr std::uint64_t RingBytes = std::uint64_t{16} << 20;
thread_local std::unique_ptr<RowBlock> keptRing;

// Rows of a band decoded into one chunk of the ring, and how many slices still need them.
struct Chunk {
    std::uint8_t* data = nullptr;
    int top = 0, bottom = 0;
    int users = 0;
};

// A slice written by rows: its encoder and the chunks decoded for it but not yet fed.
struct SliceStream {
    std::unique_ptr<JpegRowWriter> writer;
    std::deque<int> chunks;
    bool busy = false;   // a thread feeds it
    bool queued = false; // in the queue of slices with chunks to take
};

// One picture on its way: the bands' rows (RowMemory, or the ring of chunks), the queues
// of slices whose rows are decoded, the workers that encode them, and the decoder that
// fills the bands.
class StreamingRun {
public:
    StreamingRun(PagePlan& plan, const std::vector<RowBand>& bands, PictureRowReader& rows,
                 const PageSettings& settings, const std::filesystem::path& folder,
                 std::uint64_t memoryLimit, const PageGenerator::Progress& progress)
        : plan_(plan), bands_(bands), rows_(rows), settings_(settings), folder_(folder),
          progress_(progress), width_(rows.width()),
          stride_(static_cast<std::size_t>(rows.width()) * 4),
          memory_(Budget(bands, rows.width(), memoryLimit)), states_(bands.size()),
          byRows_(bands.size()), streams_(plan.areas.size()), bandOf_(plan.areas.size()),
          failedArea_(plan.areas.size()), total_(static_cast<int>(plan.written.size())) {
        bool anyByRows = false;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            states_[b].band = &bands[b];
            states_[b].pending = bands[b].areas.size();
            byRows_[b] = std::all_of(bands[b].areas.begin(), bands[b].areas.end(),
                                     [&](std::size_t i) { return WrittenByRows(plan.areas[i]); });
            anyByRows = anyByRows || byRows_[b];
            for (std::size_t i : bands[b].areas) {
                bandOf_[i] = b;
            }
        }
        if (anyByRows) {
            MakeRing(memoryLimit);
        }
    }

    // Encodes every slice on up to threads workers (0: one a core but one) while this
    // thread decodes; throws the first failure, of the decoder or of the first failing area in
    // output order.
    void Run(int threads, AtomicFile::Deferred flushLater) {
        // By default one worker fewer than there are cores: the decoder is the one thread
        // that every slice waits for, and it encodes too whenever it waits itself.
        int count = threads > 0 ? threads : UsableCores() - 1;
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
            const AtomicFile::FlushLater scope(flushLater);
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
        work_.notify_all();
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
        if (ring_) {
            keptRing = std::move(ring_);
        }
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

    // The ring: at most RingBytes of chunks, 4 to 16 of them, fewer within a small memory
    // limit but at least two; the ring this thread kept from its last picture when it is
    // as large.
    void MakeRing(std::uint64_t memoryLimit) {
        const std::uint64_t chunkBytes = stride_ * ChunkRows;
        std::uint64_t count = std::clamp<std::uint64_t>(RingBytes / chunkBytes, 4, 16);
        count = std::max<std::uint64_t>(2, std::min(count, memoryLimit / chunkBytes));
        const std::uint64_t need = count * chunkBytes;
        if (keptRing && keptRing->size() >= need) {
            ring_ = std::move(keptRing);
        } else {
            keptRing.reset();
            try {
                ring_ = std::make_unique<RowBlock>(static_cast<std::size_t>(need));
            } catch (const std::bad_alloc&) {
                throw TavelinError("Nie można pociąć pliku " + rows_.path().string() +
                                   ": za mało pamięci na " + MiB(need) + " MiB wierszy obrazu.");
            }
        }
        chunks_.resize(count);
        for (std::size_t c = 0; c < count; ++c) {
            chunks_[c].data = ring_->data() + c * chunkBytes;
            freeChunks_.push_back(static_cast<int>(c));
        }
    }

    // --- The slice queues ---

    // Records how an area ended; called with the lock held.
    void Finished(std::size_t i, bool ok, const std::string& error) {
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
    }

    // Encodes one ready area of a whole band; called with the lock held, returns with it
    // held.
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
        Finished(i, ok, error);
        if (--state.pending == 0) {
            memory_.Release(std::move(state.block));
            room_.notify_one();
        }
        if (!ok) {
            work_.notify_all();
            room_.notify_one();
        }
    }

    // Feeds a slice written by rows the chunks decoded for it, and ends its file after
    // its last row; called with the lock held, returns with it held.
    void Feed(std::unique_lock<std::mutex>& held, std::size_t i) {
        const PageArea& a = plan_.areas[i];
        SliceStream& stream = streams_[i];
        stream.queued = false;
        stream.busy = true;
        while (!stream.chunks.empty() && !failed_) {
            const int c = stream.chunks.front();
            stream.chunks.pop_front();
            const Chunk chunk = chunks_[static_cast<std::size_t>(c)];
            held.unlock();
            bool ok = true;
            bool last = false;
            std::string error;
            try {
                const int top = std::max(a.top, chunk.top);
                const int bottom = std::min(a.bottom, chunk.bottom);
                if (!stream.writer) {
                    stream.writer = std::make_unique<JpegRowWriter>(
                        folder_ / a.file, a.right - a.left, a.bottom - a.top, a.quality);
                }
                stream.writer->writeRows(chunk.data +
                                             static_cast<std::size_t>(top - chunk.top) * stride_ +
                                             static_cast<std::size_t>(a.left) * 4,
                                         stride_, bottom - top);
                if (bottom == a.bottom) {
                    last = true;
                    const std::uint64_t bytes = stream.writer->commit();
                    plan_.outcomes[i] =
                        SliceEncoder::PlainOutcome(a, bytes, stream.writer->singleColour());
                    stream.writer.reset();
                }
            } catch (const std::exception& e) {
                ok = false;
                error = e.what();
                stream.writer.reset(); // its temporary file goes
            }
            held.lock();
            if (--chunks_[static_cast<std::size_t>(c)].users == 0) {
                freeChunks_.push_back(c);
                room_.notify_one();
            }
            if (!ok || last) {
                Finished(i, ok, error);
            }
            if (!ok) {
                work_.notify_all();
                room_.notify_one();
            }
        }
        stream.busy = false;
    }

    // One piece of waiting work, slices written by rows first (they hold chunks the
    // decoder waits for); false when there is none. Called with the lock held.
    bool TakeWork(std::unique_lock<std::mutex>& held) {
        if (feedable_.size() + ready_.size() > 1) {
            work_.notify_one(); // more than this thread takes: the next worker
        }
        if (!feedable_.empty()) {
            const std::size_t i = feedable_.front();
            feedable_.pop_front();
            Feed(held, i);
            return true;
        }
        if (!ready_.empty()) {
            const std::size_t i = ready_.front();
            ready_.pop_front();
            Encode(held, i);
            return true;
        }
        return false;
    }

    // Encodes ready slices until every band is decoded and none is left, or one failed.
    void Work(AtomicFile::Deferred flushLater) {
        const AtomicFile::FlushLater scope(flushLater);
        std::unique_lock held(lock_);
        for (;;) {
            work_.wait(
                held, [&] { return failed_ || !ready_.empty() || !feedable_.empty() || decoded_; });
            if (failed_ || !TakeWork(held)) {
                if (failed_ || decoded_) {
                    return;
                }
            }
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
            if (!TakeWork(held)) {
                room_.wait(held);
            }
        }
        memory_.Hold(*state.block);
        return true;
    }

    // A free chunk of the ring; while none is free the decoder encodes too. -1 once a
    // slice failed.
    int AcquireChunk() {
        std::unique_lock held(lock_);
        for (;;) {
            if (failed_) {
                return -1;
            }
            if (!freeChunks_.empty()) {
                const int c = freeChunks_.back();
                freeChunks_.pop_back();
                return c;
            }
            if (!TakeWork(held)) {
                room_.wait(held);
            }
        }
    }

    // --- The decoding bands ---

    // Decodes a band whose slices are written by rows, a chunk at a time, and hands each
    // chunk to the slices it crosses. False once a slice failed.
    bool DecodeByRows(const RowBand& band) {
        std::uint8_t* pointers[ChunkRows];
        for (int y = band.top; y < band.bottom;) {
            const int c = AcquireChunk();
            if (c < 0) {
                return false;
            }
            Chunk& chunk = chunks_[static_cast<std::size_t>(c)];
            const int end = std::min(band.bottom, y + ChunkRows);
            for (int k = 0; k < end - y; ++k) {
                pointers[k] = chunk.data + static_cast<std::size_t>(k) * stride_;
            }
            rows_.readRows(pointers, end - y);
            std::lock_guard held(lock_);
            chunk.top = y;
            chunk.bottom = end;
            chunk.users = 0;
            for (std::size_t i : band.areas) {
                const PageArea& a = plan_.areas[i];
                if (a.top < end && a.bottom > y) {
                    ++chunk.users;
                    SliceStream& stream = streams_[i];
                    stream.chunks.push_back(c);
                    if (!stream.busy && !stream.queued) {
                        stream.queued = true;
                        feedable_.push_back(i);
                    }
                }
            }
            if (chunk.users == 0) {
                freeChunks_.push_back(c);
            }
            // One worker is woken, and wakes the next if more is waiting: the decoder,
            // which every slice waits for, makes one call here, not one a slice. A busy
            // slice takes the chunk after its own.
            if (!feedable_.empty()) {
                work_.notify_one();
            }
            y = end;
        }
        return true;
    }

    // Decodes a band into rows of its own, and queues each slice as soon as its last row
    // is in. False once a slice failed.
    bool DecodeWhole(BandState& state) {
        const RowBand& band = *state.band;
        constexpr int batch = 16;
        std::uint8_t* pointers[batch];
        if (!Acquire(state)) {
            return false;
        }
        std::size_t next = 0;
        for (int y = band.top; y < band.bottom;) {
            // Stop where a slice can start, so that it starts at once.
            const int end =
                std::min({band.bottom, y + batch, plan_.areas[band.areas[next]].bottom});
            for (int k = 0; k < end - y; ++k) {
                pointers[k] =
                    state.block->data() + static_cast<std::size_t>(y + k - band.top) * stride_;
            }
            rows_.readRows(pointers, end - y);
            y = end;
            std::lock_guard held(lock_);
            for (; next < band.areas.size() && plan_.areas[band.areas[next]].bottom <= y; ++next) {
                ready_.push_back(band.areas[next]);
            }
            if (!ready_.empty()) {
                work_.notify_one(); // the woken worker wakes the next
            }
            if (failed_) {
                return false;
            }
        }
        return true;
    }

    // Decodes the picture top to bottom into the bands' rows, rows no band needs into
    // scratch.
    void Decode() {
        const int height = rows_.height();
        constexpr int batch = 16;
        std::vector<std::uint8_t> scratch;
        std::uint8_t* pointers[batch];
        std::size_t nextBand = 0;
        int y = 0;
        while (y < height) {
            if (nextBand < bands_.size() && y >= bands_[nextBand].top) {
                const bool going = byRows_[nextBand] ? DecodeByRows(bands_[nextBand])
                                                     : DecodeWhole(states_[nextBand]);
                if (!going) {
                    break;
                }
                y = bands_[nextBand].bottom;
                ++nextBand;
                continue;
            }
            const int end = std::min(
                {height, y + batch, nextBand < bands_.size() ? bands_[nextBand].top : height});
            scratch.resize(stride_ * batch);
            for (int k = 0; k < end - y; ++k) {
                pointers[k] = scratch.data() + static_cast<std::size_t>(k) * stride_;
            }
            rows_.readRows(pointers, end - y);
            y = end;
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

    std::mutex lock_;              // guards everything below
    std::condition_variable work_; // for the workers: slices to encode, or the end
    std::condition_variable room_; // for the decoder: rows released, or a failure
    RowMemory memory_;
    std::vector<BandState> states_;
    std::vector<bool> byRows_; // by band: its slices are written by rows
    std::unique_ptr<RowBlock> ring_;
    std::vector<Chunk> chunks_;
    std::vector<int> freeChunks_;
    std::vector<SliceStream> streams_; // by area
    std::vector<std::size_t> bandOf_;
    std::deque<std::size_t> ready_;    // areas of whole bands whose rows are all decoded
    std::deque<std::size_t> feedable_; // slices written by rows with chunks to take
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
        // Bottoms are exclusive, so an area that starts exactly at the band's bottom opens a new
        // band. Rows 0–10, 5–20 and 20–30 (ends exclusive) make the bands 0–20 and 20–30.
        if (bands.empty() || a.top >= bands.back().bottom) {
            bands.push_back(RowBand{a.top, a.bottom, {}});
        }
        // An area sorted later may end earlier, so the bottom may only grow.
        bands.back().bottom = std::max(bands.back().bottom, a.bottom);
        bands.back().areas.push_back(i);
    }
    // The decoding loop walks each band's areas with a single index and relies on their bottoms
    // ascending.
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

    // A JPEG file never reads the fourth byte: when every slice is one, the reader
    // leaves it as it comes.
    if (std::all_of(plan.written.begin(), plan.written.end(),
                    [&](std::size_t i) { return WrittenByRows(plan.areas[i]); })) {
        rows.leaveFourthByte();
    }
    const std::filesystem::path folder = pagePath.parent_path();
    // Slices written for a caller that flushes later are flushed with the folder.
    const AtomicFile::Deferred flushLater = AtomicFile::FlushLater::Active();
    StreamingRun(plan, bands, rows, settings, folder, memoryLimit, progress)
        .Run(threads, flushLater);
    return plan.WritePage(grid, pagePath, settings, caption, flushLater);
}

} // namespace tavelin
