/*
 * Holds back destruction: release() leaves the last reference to the pool, and drain() deletes the
 * object when its count reaches zero.
 */
#include "engine/base/Ref.h"

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
    if (refCount_ == 0) return;
    if (refCount_ == 1) {
        // Keep the last reference alive until the end of the frame.
        AutoreleasePool::instance().add(this);
        return;
    }
    --refCount_;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        // Swapping first lets destructors add objects to objects_ while the other vector is
        // walked.
        draining_.swap(objects_);
        for (Ref* object : draining_) {
            if (--object->refCount_ == 0) delete object;
        }
        draining_.clear();
    }
}

}  // namespace engine
