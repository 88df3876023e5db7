#pragma once
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/Web.h"

namespace platform {

class Component;

// One request on its way: what every backend keeps for it, and the routine
// waiting for its answer. Shared between the request and the client, so a
// transfer outlives a request destroyed mid-flight until the client lets go.
struct WebTransfer {
  WebTransfer();
  ~WebTransfer();

  std::string url;
  WebLimits limits;
  WebResponse response;
  bool done = false;
  // The routine waiting for it.
  Component* owner = nullptr;
  std::shared_ptr<bool> ownerAlive;
  RoutineId routine = 0;
  // The client running it; expired once the client is gone.
  std::weak_ptr<bool> clientAlive;
  WebClient* client = nullptr;
  // What the backend keeps while it runs the transfer (defined by it).
  struct Native;
  std::unique_ptr<Native> native;
};

}  // namespace platform
