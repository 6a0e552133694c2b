// The event passed along with touches; it carries nothing, the touch has the data.
#pragma once

namespace engine {

/// Placeholder passed to touch delegates.
class Event {};

} // namespace engine
