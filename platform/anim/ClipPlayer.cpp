#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/anim/AnimProperty.h"
#include "platform/core/GameObject.h"
#include "platform/core/Memory.h"

namespace platform {

namespace {
// A cheap stand-in for a name: its length and first seven bytes. Equal names have equal keys.
std::uint64_t nameKey(std::string_view n) {
    std::uint64_t k = 0;
    std::memcpy(&k, n.data(), std::min<size_t>(n.size(), 7));
    return k | (static_cast<std::uint64_t>(n.size() & 0xff) << 56);
}
}  // namespace

AnimationState& ClipPlayer::add(ClipPtr clip, const std::string& name) {
    if (auto* s = find(name)) return *s;
    states_.push_back(std::make_unique<AnimationState>(std::move(clip), name));
    nameKeys_.push_back(nameKey(name));
    states_.back()->index_ = states_.size() - 1;
    return *states_.back();
}

AnimationState* ClipPlayer::find(std::string_view name) {
    return const_cast<AnimationState*>(std::as_const(*this).find(name));
}

const AnimationState* ClipPlayer::find(std::string_view name) const {
    // Scripts look states up by name many times a frame: compare keys kept side by side
    // before the names.
    const std::uint64_t k = nameKey(name);
    for (size_t i = 0; i < nameKeys_.size(); ++i)
        if (nameKeys_[i] == k && states_[i]->name_ == name) return states_[i].get();
    return nullptr;
}

namespace {
// A reverse-speed state starts from the end.
void rewind(AnimationState& s) {
    s.setTime(s.speed() < 0 ? s.length() : 0);
}
}  // namespace

void ClipPlayer::enable(AnimationState& s) {
    if (s.enabled_) return;
    s.enabled_ = true;
    auto at = std::find_if(playing_.begin(), playing_.end(),
                           [&](const AnimationState* o) { return o->index_ > s.index_; });
    playing_.insert(at, &s);
}

void ClipPlayer::disable(AnimationState& s) {
    if (!s.enabled_) return;
    s.enabled_ = false;
    playing_.erase(std::find(playing_.begin(), playing_.end(), &s));
}

void ClipPlayer::play(AnimationState& s) {
    fadedIn_ = nullptr;
    // Already playing alone at full weight: nothing to stop, nothing to set.
    if (s.enabled_ && playing_.size() == 1 && !s.endReached_ && s.weight_ == 1 &&
        s.fadeTarget_ == 1 && s.fadeRate_ == 0 && !s.stopAtZero_)
        return;
    // (A stopped state is already as stop() leaves it.)
    for (size_t i = playing_.size(); i-- > 0;)
        if (playing_[i] != &s) stop(*playing_[i]);
    if (!s.enabled_ || s.endReached_) rewind(s);
    enable(s);
    s.endReached_ = false;
    s.weight_ = 1;
    s.fadeTarget_ = 1;
    s.fadeRate_ = 0;
    s.stopAtZero_ = false;
}

void ClipPlayer::crossFade(AnimationState& s, float seconds) {
    if (!(seconds > 0)) {
        play(s);
        return;
    }
    // The same call again: `s` still fades in (or stands at full weight) at that rate and
    // every other playing state still fades out to stop; nothing would change.
    if (fadedIn_ == &s && fadedInSeconds_ == seconds) return;
    for (AnimationState* o : playing_) {
        if (o == &s) continue;
        o->fadeTarget_ = 0;
        o->fadeRate_ = 1.0f / seconds;
        o->stopAtZero_ = true;
    }
    blend(s, 1.0f, seconds);
    fadedIn_ = &s;
    fadedInSeconds_ = seconds;
}

void ClipPlayer::blend(AnimationState& s, float weight, float seconds) {
    fadedIn_ = nullptr;
    if (!s.enabled_ || s.endReached_) {
        rewind(s);
        if (!s.enabled_) s.weight_ = 0;
        enable(s);
        s.endReached_ = false;
    }
    s.stopAtZero_ = false;
    s.fadeTarget_ = weight;
    if (seconds > 0) {
        s.fadeRate_ = 1.0f / seconds;
    } else {
        s.weight_ = weight;
        s.fadeRate_ = 0;
    }
}

void ClipPlayer::stop(AnimationState& s) {
    // The time stays as it was, so a Once clip that ended still reads normalized time >= 1.
    // (Stopping another state leaves a repeated crossFade() to `fadedIn_` with nothing to do.)
    if (&s == fadedIn_) fadedIn_ = nullptr;
    disable(s);
    s.weight_ = 0;
    s.fadeTarget_ = 0;
    s.fadeRate_ = 0;
    s.stopAtZero_ = false;
    s.endReached_ = false;
}

void ClipPlayer::stopAll() {
    fadedIn_ = nullptr;
    while (!playing_.empty()) stop(*playing_.back());
}

bool ClipPlayer::endReached() const {
    // Only a playing state reaches its end (stopping clears the mark).
    for (const AnimationState* s : playing_)
        if (s->endReached_) return true;
    return false;
}

void ClipPlayer::advance(float dt) {
    // Index walk: a state that fades out to nothing stops, and leaves the list, in the walk.
    for (size_t i = 0; i < playing_.size();) {
        AnimationState& s = *playing_[i];
        s.time_ += dt * s.speed_;
        if (s.effectiveWrapMode() == WrapMode::Once) {
            float len = s.clip_->length;
            if ((s.speed_ >= 0 && s.time_ >= len) || (s.speed_ < 0 && s.time_ <= 0)) {
                s.endReached_ = true;
                // A repeated crossFade() would start it again from the beginning.
                if (&s == fadedIn_) fadedIn_ = nullptr;
            }
        }
        if (s.fadeRate_ > 0 && s.weight_ != s.fadeTarget_) {
            float step = s.fadeRate_ * dt;
            if (s.weight_ < s.fadeTarget_)
                s.weight_ = std::min(s.fadeTarget_, s.weight_ + step);
            else
                s.weight_ = std::max(s.fadeTarget_, s.weight_ - step);
        }
        if (s.stopAtZero_ && s.weight_ <= 0)
            stop(s);
        else
            ++i;
    }
}

int ClipPlayer::channelFor(const std::string& path, GameObject& root,
                           std::vector<std::string>* missing) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channelPaths_[i] == path) return channels_[i].target ? static_cast<int>(i) : -1;
    Channel c;
    if (GameObject* o = root.findChild(path)) {
        c.target = Ref<GameObject>(o);
        c.restPos = o->transform().localPosition();
        c.restRot = o->transform().localRotation();
        c.restScale = o->transform().localScale();
    } else if (missing) {
        missing->push_back("part '" + path + "'");
    }
    channels_.push_back(std::move(c));
    channelPaths_.push_back(path);
    acc_.resize(channels_.size());
    return channels_.back().target ? static_cast<int>(channels_.size() - 1) : -1;
}

int ClipPlayer::propChannelFor(const std::string& path, const std::string& property,
                               GameObject& root, std::vector<std::string>* missing) {
    for (size_t i = 0; i < props_.size(); ++i)
        if (props_[i].path == path && props_[i].property == property)
            return props_[i].target ? static_cast<int>(i) : -1;
    PropChannel c;
    c.path = path;
    c.property = property;
    c.binding = findAnimProperty(property);
    GameObject* o = root.findChild(path);
    if (o && c.binding && (!c.binding->has || c.binding->has(*o))) {
        c.target = Ref<GameObject>(o);
        c.rest = c.binding->get ? c.binding->get(*o) : 0.f;
    } else if (missing) {
        missing->push_back("property '" + property + "' of part '" + path + "'");
    }
    props_.push_back(std::move(c));
    propAcc_.resize(props_.size());
    propW_.resize(props_.size());
    return props_.back().target ? static_cast<int>(props_.size() - 1) : -1;
}

void ClipPlayer::bind(AnimationState& s, GameObject& root, std::vector<std::string>* missing) {
    s.bound_ = true;
    s.trackChannel_.clear();
    s.propertyChannel_.clear();
    for (auto& t : s.clip_->tracks) s.trackChannel_.push_back(channelFor(t.path, root, missing));
    for (auto& p : s.clip_->properties)
        s.propertyChannel_.push_back(propChannelFor(p.path, p.property, root, missing));
    // The tracks in the order of their channels; a channel named twice is summed by the blend
    // only. (Clips name their parts in their own order, not in the order of the first clip a
    // figure played, which made the channels.)
    using Direct = AnimationState::DirectTrack;
    const auto byChannel = [](const std::vector<int>& channel, std::vector<Direct>& out) {
        out.clear();
        for (size_t i = 0; i < channel.size(); ++i)
            if (channel[i] >= 0)
                out.push_back(
                    {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(channel[i])});
        std::sort(out.begin(), out.end(),
                  [](const Direct& a, const Direct& b) { return a.channel < b.channel; });
        return std::adjacent_find(out.begin(), out.end(), [](const Direct& a, const Direct& b) {
                   return a.channel == b.channel;
               }) == out.end();
    };
    const bool tracksOnce = byChannel(s.trackChannel_, s.directTracks_);
    const bool propertiesOnce = byChannel(s.propertyChannel_, s.directProperties_);
    s.direct_ = tracksOnce && propertiesOnce;
}

namespace {
// A track's sample at t, made relative to the part's rest pose where the track says so.
template <class Channel>
glm::vec3 sampledPosition(const TransformTrack& tr, const Channel& ch, float t) {
    glm::vec3 p = sampleKeys(tr.position, t, tr.interpolation);
    if (tr.relative) p += ch.restPos;
    return p;
}
template <class Channel>
glm::quat sampledRotation(const TransformTrack& tr, const Channel& ch, float t) {
    glm::quat q = sampleKeys(tr.rotation, t, tr.interpolation);
    if (tr.relative) q = ch.restRot * q;
    // Keep every contribution on the rest pose's side of the hypersphere.
    if (glm::dot(q, ch.restRot) < 0) q = -q;
    return q;
}
template <class Channel>
glm::vec3 sampledScale(const TransformTrack& tr, const Channel& ch, float t) {
    glm::vec3 sc = sampleKeys(tr.scale, t, tr.interpolation);
    if (tr.relative) sc *= ch.restScale;
    return sc;
}
}  // namespace

namespace {
// The blend's weighted sum over one state of weight w, divided by that weight: the same bits
// as the blend gives.
template <class V>
V aloneAtWeight(const V& v, float w) {
    V sum(0);
    sum += w * v;
    return sum / w;
}
}  // namespace

// One state alone at weight 1: the blend below with its sums over that one state, done part
// by part as each is sampled. The arithmetic is the blend's own (0 + 1 * v, then / 1), so
// the parts get the same values bit for bit.
void ClipPlayer::applyDirect(AnimationState& s) {
    const float w = s.weight_;
    const float t = s.localTime();
    const AnimationClip& clip = *s.clip_;
    // The parts are objects of their own, each a cache miss or two (its handle, then its
    // transform): look them all up first, so that the misses overlap, and ask for their
    // transforms before the sampling needs them. (Writing transforms runs no scripts, and no
    // object is freed before the frame's end.)
    constexpr size_t kGathered = 32;
    GameObject* parts[kGathered];
    const size_t gathered = std::min(s.directTracks_.size(), kGathered);
    for (size_t k = 0; k < gathered; ++k) {
        GameObject* o = channels_[s.directTracks_[k].channel].target.get();
        if (o) prefetchLines(&o->transform(), sizeof(Transform));
        parts[k] = o;
    }
    for (size_t k = 0; k < s.directTracks_.size(); ++k) {
        const TransformTrack& tr = clip.tracks[s.directTracks_[k].track];
        Channel& ch = channels_[s.directTracks_[k].channel];
        GameObject* o = k < gathered ? parts[k] : ch.target.get();
        if (!o) continue;
        Transform& tf = o->transform();
        if (!tr.position.empty()) {
            tf.setLocalPosition(aloneAtWeight(sampledPosition(tr, ch, t), w));
            ch.animPos = true;
        }
        if (!tr.rotation.empty()) {
            const glm::quat q = sampledRotation(tr, ch, t);
            glm::vec4 r(0);
            r += w * glm::vec4(q.x, q.y, q.z, q.w);
            float len = glm::length(r);
            if (len > 1e-8f)
                tf.setLocalRotation(glm::quat(r.w / len, r.x / len, r.y / len, r.z / len));
            ch.animRot = true;
        }
        if (!tr.scale.empty()) {
            tf.setLocalScale(aloneAtWeight(sampledScale(tr, ch, t), w));
            ch.animScale = true;
        }
    }
    for (const AnimationState::DirectTrack& d : s.directProperties_) {
        const std::uint32_t i = d.track;
        PropChannel& pc = props_[d.channel];
        GameObject* o = pc.target.get();
        if (!o || !pc.binding || !pc.binding->set) continue;
        const PropertyTrack& pt = clip.properties[i];
        pc.binding->set(*o, aloneAtWeight(sampleKeys(pt.keys, t, pt.interpolation), w));
        pc.animated = true;
    }
}

void ClipPlayer::apply(GameObject& root, std::vector<std::string>* missing) {
    if (playing_.size() == 1 && playing_.front()->weight_ == 1) {
        AnimationState& s = *playing_.front();
        if (!s.bound_) bind(s, root, missing);
        if (s.direct_) {
            applyDirect(s);
            if (s.endReached_) stop(s);
            return;
        }
    }
    for (auto& a : acc_) a = Acc{};
    std::fill(propAcc_.begin(), propAcc_.end(), 0.f);
    std::fill(propW_.begin(), propW_.end(), 0.f);
    bool any = false;
    for (AnimationState* sp : playing_) {
        AnimationState& s = *sp;
        if (s.weight_ <= 0) continue;
        if (!s.bound_) bind(s, root, missing);
        any = true;
        const float w = s.weight_;
        const float t = s.localTime();
        const AnimationClip& clip = *s.clip_;
        for (size_t i = 0; i < clip.tracks.size(); ++i) {
            int ci = s.trackChannel_[i];
            if (ci < 0) continue;
            const TransformTrack& tr = clip.tracks[i];
            const Channel& ch = channels_[static_cast<size_t>(ci)];
            Acc& a = acc_[static_cast<size_t>(ci)];
            if (!tr.position.empty()) {
                a.pos += w * sampledPosition(tr, ch, t);
                a.wPos += w;
            }
            if (!tr.rotation.empty()) {
                const glm::quat q = sampledRotation(tr, ch, t);
                a.rot += w * glm::vec4(q.x, q.y, q.z, q.w);
                a.wRot += w;
            }
            if (!tr.scale.empty()) {
                a.scale += w * sampledScale(tr, ch, t);
                a.wScale += w;
            }
        }
        for (size_t i = 0; i < clip.properties.size(); ++i) {
            int pi = s.propertyChannel_[i];
            if (pi < 0) continue;
            const PropertyTrack& pt = clip.properties[i];
            propAcc_[static_cast<size_t>(pi)] += w * sampleKeys(pt.keys, t, pt.interpolation);
            propW_[static_cast<size_t>(pi)] += w;
        }
    }
    if (any) {
        for (size_t i = 0; i < channels_.size(); ++i) {
            Channel& ch = channels_[i];
            const Acc& a = acc_[i];
            // Parts no playing state animates are skipped before their handles are read.
            if (a.wPos <= 0 && a.wRot <= 0 && a.wScale <= 0) continue;
            GameObject* o = ch.target.get();
            if (!o) continue;
            Transform& tf = o->transform();
            if (a.wPos > 0) {
                glm::vec3 p = a.wPos >= 1 ? a.pos / a.wPos : a.pos + ch.restPos * (1 - a.wPos);
                tf.setLocalPosition(p);
                ch.animPos = true;
            }
            if (a.wRot > 0) {
                glm::vec4 r = a.rot;
                if (a.wRot < 1)
                    r += (1 - a.wRot) *
                         glm::vec4(ch.restRot.x, ch.restRot.y, ch.restRot.z, ch.restRot.w);
                float len = glm::length(r);
                if (len > 1e-8f)
                    tf.setLocalRotation(glm::quat(r.w / len, r.x / len, r.y / len, r.z / len));
                ch.animRot = true;
            }
            if (a.wScale > 0) {
                glm::vec3 sc =
                    a.wScale >= 1 ? a.scale / a.wScale : a.scale + ch.restScale * (1 - a.wScale);
                tf.setLocalScale(sc);
                ch.animScale = true;
            }
        }
        for (size_t i = 0; i < props_.size(); ++i) {
            PropChannel& pc = props_[i];
            GameObject* o = pc.target.get();
            float w = propW_[i];
            if (!o || w <= 0 || !pc.binding || !pc.binding->set) continue;
            float v = w >= 1 ? propAcc_[i] / w : propAcc_[i] + pc.rest * (1 - w);
            pc.binding->set(*o, v);
            pc.animated = true;
        }
    }
    // A Once state that passed its end has now shown its last frame: it stops.
    for (size_t i = 0; i < playing_.size();) {
        if (playing_[i]->endReached_)
            stop(*playing_[i]);
        else
            ++i;
    }
}

void ClipPlayer::prefetchState(bool posing) const {
    for (const AnimationState* s : playing_) __builtin_prefetch(s);
    if (!posing) return;
    prefetchLines(channels_.data(), channels_.size() * sizeof(Channel));
}

void ClipPlayer::restoreRest() {
    for (auto& ch : channels_) {
        GameObject* o = ch.target.get();
        if (!o) continue;
        if (ch.animPos) o->transform().setLocalPosition(ch.restPos);
        if (ch.animRot) o->transform().setLocalRotation(ch.restRot);
        if (ch.animScale) o->transform().setLocalScale(ch.restScale);
    }
    for (auto& pc : props_)
        if (GameObject* o = pc.target.get(); o && pc.animated && pc.binding && pc.binding->set)
            pc.binding->set(*o, pc.rest);
}

}  // namespace platform
