#include "tree/order_number.h"

#include <algorithm>
#include <limits>

#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr std::int64_t kLargestPlace = std::numeric_limits<std::int32_t>::max();

// Places after `largest`, one apart, in the listing's order of `names`.
std::vector<std::optional<std::int32_t>> PlacesAfter(const std::vector<std::u16string_view>& names,
                                                     std::int64_t largest) {
    std::vector<std::optional<std::int32_t>> places(names.size());
    std::int64_t next = largest;
    for (const std::size_t i : platform::LogicalOrder(names)) {
        if (++next > kLargestPlace) break;
        places[i] = static_cast<std::int32_t>(next);
    }
    return places;
}

}  // namespace

std::optional<int> OrderNumber(std::u16string_view nameOnDisk) {
    if (nameOnDisk.empty() || nameOnDisk[0] < u'0' || nameOnDisk[0] > u'9') return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : nameOnDisk) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<std::optional<std::int32_t>> AuthorsOrder(const std::vector<std::u16string_view>& namesOnDisk) {
    std::vector<std::optional<std::int32_t>> order;
    order.reserve(namesOnDisk.size());
    for (const AuthorsPlace& place : AuthorsPlaces(namesOnDisk)) order.push_back(place.Value());
    return order;
}

UnnumberedPlaces::UnnumberedPlaces(const std::vector<std::u16string_view>& names, std::int64_t largest)
    : largest_(largest) {
    std::size_t total = 0;
    for (const std::u16string_view name : names) total += name.size();
    names_.reserve(total);
    starts_.reserve(names.size() + 1);
    for (const std::u16string_view name : names) {
        starts_.push_back(names_.size());
        names_.append(name);
    }
    starts_.push_back(names_.size());
}

std::optional<std::int32_t> UnnumberedPlaces::PlaceOf(std::size_t index) const {
    std::call_once(sorted_, [this] {
        std::vector<std::u16string_view> names;
        names.reserve(starts_.size() - 1);
        const std::u16string_view all(names_);
        for (std::size_t i = 0; i + 1 < starts_.size(); ++i) names.push_back(all.substr(starts_[i], starts_[i + 1] - starts_[i]));
        places_ = PlacesAfter(names, largest_);
    });
    return index < places_.size() ? places_[index] : std::nullopt;
}

std::vector<AuthorsPlace> AuthorsPlaces(const std::vector<std::u16string_view>& namesOnDisk) {
    std::vector<AuthorsPlace> places(namesOnDisk.size());
    std::int64_t largest = 0;
    std::vector<std::u16string_view> unnumbered;
    for (std::size_t i = 0; i < namesOnDisk.size(); ++i) {
        places[i].number = OrderNumber(namesOnDisk[i]);
        if (places[i].number) {
            largest = std::max<std::int64_t>(largest, *places[i].number);
        } else {
            places[i].index = unnumbered.size();
            unnumbered.push_back(namesOnDisk[i]);
        }
    }
    if (unnumbered.empty()) return places;
    const auto shared = std::make_shared<const UnnumberedPlaces>(unnumbered, largest);
    for (AuthorsPlace& place : places) {
        if (!place.number) place.unnumbered = shared;
    }
    return places;
}

}  // namespace seedcraft
