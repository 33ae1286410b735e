// The chunk cache: 50 entries, entry 0 the most recently used, and the building slot for the
// chunk read-ahead produces. Look-up with rebuild slots, insertion at the front, take-over of
// buffers when memory is short, and flushing.
#include "ch_private.h"

namespace {

// Moves entry i to the front, the entries before it one place back.
void ch_cache_to_front(CHSTATE* st, WORD i) {
    CHCACHEENTRY e = st->cache[i];
    memmove(&st->cache[1], &st->cache[0], i * sizeof(CHCACHEENTRY));
    st->cache[0] = e;
}

// Removes entry i, the entries behind it moving up.
void ch_cache_remove(CHSTATE* st, WORD i) {
    memmove(&st->cache[i], &st->cache[i + 1], (st->wCacheUsed - i - 1) * sizeof(CHCACHEENTRY));
    --st->wCacheUsed;
    memset(&st->cache[st->wCacheUsed], 0, sizeof(CHCACHEENTRY));
}

// Gives a buffer of the size for the victim entry: its own when the size matches, else a new
// one, giving up the least recently used other entries' buffers while memory is short.
HGLOBAL ch_victim_buffer(CHSTATE* st, WORD victim, DWORD size) {
    CHCACHEENTRY* v = &st->cache[victim];
    if (v->dwSize == size && GlobalSize(v->hChunk) >= size) return v->hChunk;
    GlobalFree(v->hChunk);
    v->hChunk = 0;
    HGLOBAL h = ch_alloc_chunk(size);
    while (!h) {
        int other = -1;
        for (int i = st->wCacheUsed - 1; i >= 0 && other < 0; --i)
            if (i != victim) other = i;
        if (other < 0) {
            ch_cache_remove(st, victim);
            ch_bail(UTBAIL_NOMEMORY);
        }
        GlobalFree(st->cache[other].hChunk);
        ch_cache_remove(st, (WORD)other);
        if (other < victim) --victim;
        h = ch_alloc_chunk(size);
    }
    st->cache[victim].hChunk = h;
    return h;
}

} // namespace

// Finds a chunk in the cache (hit: its handle, now the most recently used), or the buffer of the
// slot that is to receive it when it is rebuilt (also moved to the front).
HGLOBAL ch_cache_lookup(CHSTATE* st, WORD section, WORD chunk, bool* hit) {
    *hit = false;
    DWORD size = st->table[chunk].dwSize ? st->table[chunk].dwSize : CH_CHUNKSIZE;
    for (WORD i = 0; i < st->wCacheUsed; ++i) {
        if (st->cache[i].wChunk == chunk && st->cache[i].wSection == section) {
            *hit = true;
            ch_cache_to_front(st, i);
            return st->cache[0].hChunk;
        }
    }
    if (st->building.hChunk && st->building.wChunk == chunk && st->building.wSection == section) {
        *hit = true;
        return st->building.hChunk;
    }
    WORD slot;
    if (st->wCacheUsed < CH_CACHESIZE) {
        HGLOBAL h = ch_alloc_chunk(size);
        if (!h) {
            if (st->wCacheUsed == 0) ch_bail(UTBAIL_NOMEMORY);
            slot = (WORD)(st->wCacheUsed - 1);
            ch_victim_buffer(st, slot, size);
        } else {
            slot = st->wCacheUsed++;
            st->cache[slot].hChunk = h;
        }
    } else {
        slot = CH_CACHESIZE - 1;
        ch_victim_buffer(st, slot, size);
    }
    CHCACHEENTRY* e = &st->cache[slot];
    e->wChunk = chunk;
    e->wSection = section;
    e->dwSize = size;
    ch_cache_to_front(st, slot);
    return st->cache[0].hChunk;
}

// Puts a finished chunk at the front; with all entries in use the last is evicted and its buffer
// goes to the building slot when it is a plain chunk's, else it is freed.
void ch_cache_insert_front(CHSTATE* st, HGLOBAL h, WORD chunk, DWORD size) {
    if (st->wCacheUsed == CH_CACHESIZE) {
        CHCACHEENTRY old = st->cache[CH_CACHESIZE - 1];
        --st->wCacheUsed;
        if (old.dwSize == CH_CHUNKSIZE && GlobalSize(old.hChunk) >= CH_CHUNKSIZE &&
            !st->building.hChunk) {
            st->building.hChunk = old.hChunk;
            st->building.dwSize = CH_CHUNKSIZE;
        } else {
            GlobalFree(old.hChunk);
        }
    }
    memmove(&st->cache[1], &st->cache[0], st->wCacheUsed * sizeof(CHCACHEENTRY));
    st->cache[0] = {h, chunk, st->wCurSection, size};
    ++st->wCacheUsed;
}

// Appends a chunk as the least recently used entry (the caller checked there is room).
void ch_cache_append(CHSTATE* st, HGLOBAL h, WORD chunk, DWORD size) {
    st->cache[st->wCacheUsed++] = {h, chunk, st->wCurSection, size};
}

// Frees a cached chunk and removes its entry.
void ch_cache_forget(CHSTATE* st, HGLOBAL h) {
    for (WORD i = 0; i < st->wCacheUsed; ++i) {
        if (st->cache[i].hChunk == h) {
            GlobalFree(h);
            ch_cache_remove(st, i);
            return;
        }
    }
}

// Removes a chunk's entry without freeing it: the caller took the chunk over.
void ch_cache_release(CHSTATE* st, HGLOBAL h) {
    for (WORD i = 0; i < st->wCacheUsed; ++i) {
        if (st->cache[i].hChunk == h) {
            ch_cache_remove(st, i);
            return;
        }
    }
}

// A buffer for read-ahead when memory is short: the least recently used chunk gives up its
// buffer. A buffer smaller than the size needed is never taken over: it is freed and the
// allocation tried again, and with the cache empty the chunker bails out.
HGLOBAL ch_cache_takeover(CHSTATE* st, DWORD size) {
    while (st->wCacheUsed) {
        CHCACHEENTRY v = st->cache[st->wCacheUsed - 1];
        ch_cache_remove(st, (WORD)(st->wCacheUsed - 1));
        if (GlobalSize(v.hChunk) >= size) {
            memset(GlobalLock(v.hChunk), 0, size);
            GlobalUnlock(v.hChunk);
            return v.hChunk;
        }
        GlobalFree(v.hChunk);
        if (HGLOBAL h = ch_alloc_chunk(size)) return h;
    }
    ch_bail(UTBAIL_NOMEMORY);
}

// Keeps the section's chunks from the first one given on and frees every other cached chunk;
// answers the number freed (0xFFFF frees all).
WORD ch_cache_flush(CHSTATE* st, WORD section, WORD first) {
    WORD freed = 0;
    for (WORD i = 0; i < st->wCacheUsed;) {
        CHCACHEENTRY* e = &st->cache[i];
        if (first != 0xFFFF && e->wSection == section && e->wChunk >= first) {
            ++i;
            continue;
        }
        GlobalFree(e->hChunk);
        ch_cache_remove(st, i);
        ++freed;
    }
    return freed;
}

// Frees every cached chunk.
void ch_cache_free_all(CHSTATE* st) {
    for (WORD i = 0; i < st->wCacheUsed; ++i) GlobalFree(st->cache[i].hChunk);
    memset(st->cache, 0, sizeof st->cache);
    st->wCacheUsed = 0;
}
