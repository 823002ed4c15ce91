#include "host/sdl/x11_present.h"

#include <SDL_syswm.h>

#include <cstdint>
#include <cstring>

#ifdef SDL_VIDEO_DRIVER_X11
#ifdef ZENTRIK_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#define ZENTRIK_X11_PRESENT 1
#endif
#endif

namespace zentrik {

#ifdef ZENTRIK_X11_PRESENT

namespace {

bool attachFailed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

// Whether the server runs on this machine, where it can read shared memory.
bool LocalDisplay(Display* display) {
  const char* name = DisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

// The box's pixels in shared memory with the server, which reads them where a clip of
// the pieces lets it: one request for any number of pieces, and no pixels in it.
struct SharedBox {
  Display* display = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  void* memory = nullptr;  // mapped here
  bool attached = false;   // and by the server

  SharedBox(Display* d, Visual* visual, int depth, int width, int height) : display(d) {
    segment.shmid = -1;
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr || image->bits_per_pixel != 32) return;
    const auto bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return;
    void* mapped = shmat(segment.shmid, nullptr, 0);
    if (reinterpret_cast<std::intptr_t>(mapped) != -1) memory = mapped;  // shmat's failure
    if (memory != nullptr) {
      segment.shmaddr = image->data = static_cast<char*>(memory);
      segment.readOnly = False;
      // A server that cannot reach the segment answers with an error, not a crash.
      attachFailed = false;
      XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
      XShmAttach(display, &segment);
      XSync(display, False);
      XSetErrorHandler(previous);
      attached = !attachFailed;
    }
    shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  }
  ~SharedBox() { Release(); }
  SharedBox(const SharedBox&) = delete;
  SharedBox& operator=(const SharedBox&) = delete;

  bool Ready() const { return attached; }
  void Release() {
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);
    }
    if (memory != nullptr) shmdt(memory);
    if (image != nullptr) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    attached = false;
    memory = nullptr;
    image = nullptr;
  }
};

struct X11Present::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool sharing = false;     // the server takes shared memory
  GC gc = nullptr;          // pieces sent in their requests, and the letterbox
  GC clipped = nullptr;     // the shared box, clipped to the pieces
  XImage* image = nullptr;  // the box's pixels as the server takes them; the data is ours
  std::unique_ptr<SharedBox> box;

  ~Connection() {
    box.reset();
    DropImage();
    if (gc != nullptr) XFreeGC(display, gc);
    if (clipped != nullptr) XFreeGC(display, clipped);
  }
  void DropImage() {
    if (image == nullptr) return;
    image->data = nullptr;  // the box's own
    XDestroyImage(image);
    image = nullptr;
  }
  // An image over the box's pixels; false when the server would take them otherwise.
  bool Describe(const std::uint32_t* pixels, int width, int height) {
    if (image == nullptr || image->width != width || image->height != height) {
      DropImage();
      image =
          XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                       static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    }
    if (image == nullptr || image->bits_per_pixel != 32) return false;
    image->byte_order = LSBFirst;  // 0x00RRGGBB in this machine's order
    image->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    return true;
  }
  // The shared box at this size, when the server takes one.
  SharedBox* Shared(int width, int height) {
    if (!sharing) return nullptr;
    if (!box || box->image == nullptr || box->image->width != width ||
        box->image->height != height) {
      box.reset();
      box = std::make_unique<SharedBox>(display, visual, depth, width, height);
    }
    if (box->Ready() && box->image->byte_order == LSBFirst) return box.get();
    sharing = false;  // not again
    box.reset();
    return nullptr;
  }
  // One present in flight at most: while the server has not read the last one (a
  // stalled or busy server), wait until it has answered.
  void WaitForTheServer() const {
    int unread = 0;
    if (ioctl(ConnectionNumber(display), SIOCOUTQ, &unread) != 0 || unread > 0) {
      XSync(display, False);
    }
  }
  void SendInRequests(std::span<const Piece> pieces) const {
    for (const Piece& piece : pieces) {
      XPutImage(display, window, gc, image, piece.from.x, piece.from.y, piece.x, piece.y,
                static_cast<unsigned>(piece.from.w), static_cast<unsigned>(piece.from.h));
    }
  }
  void SendShared(SharedBox& shared, const std::uint32_t* pixels, int width,
                  std::span<const Piece> pieces) const;
};

void X11Present::Connection::SendShared(SharedBox& shared, const std::uint32_t* pixels, int width,
                                        std::span<const Piece> pieces) const {
  Region clip = XCreateRegion();
  SDL_Rect around = pieces.front().from;
  for (const Piece& piece : pieces) {
    const SDL_Rect& r = piece.from;
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::memcpy(
          shared.image->data + static_cast<std::ptrdiff_t>(y) * shared.image->bytes_per_line +
              static_cast<std::ptrdiff_t>(r.x) * 4,
          pixels + static_cast<std::ptrdiff_t>(y) * width + r.x, static_cast<std::size_t>(r.w) * 4);
    }
    XRectangle rectangle{static_cast<short>(piece.x), static_cast<short>(piece.y),
                         static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)};
    XUnionRectWithRegion(&rectangle, clip, clip);
    SDL_UnionRect(&around, &r, &around);
  }
  XSetRegion(display, clipped, clip);
  XDestroyRegion(clip);
  const int dx = pieces.front().x - pieces.front().from.x;
  const int dy = pieces.front().y - pieces.front().from.y;
  XShmPutImage(display, window, clipped, shared.image, around.x, around.y, around.x + dx,
               around.y + dy, static_cast<unsigned>(around.w), static_cast<unsigned>(around.h),
               False);
  // The shared pixels may be written again once the server has read them.
  XSync(display, False);
}

X11Present::X11Present() = default;
X11Present::~X11Present() = default;

bool X11Present::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  XWindowAttributes attributes{};
  Display* display = info.info.x11.display;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
  // SDL's window takes a direct-colour visual where there is one (for gamma ramps): the
  // same pixels as true colour, shown through the window's colour map as SDL's own are.
  const Visual* visual = attributes.visual;
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
      visual->blue_mask != 0x0000FF) {
    return false;
  }
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  connection->window = info.info.x11.window;
  connection->visual = attributes.visual;
  connection->depth = attributes.depth;
  connection->sharing = LocalDisplay(display) && XShmQueryExtension(display) != 0;
  connection->gc = XCreateGC(display, connection->window, 0, nullptr);
  connection->clipped = XCreateGC(display, connection->window, 0, nullptr);
  if (connection->gc == nullptr || connection->clipped == nullptr) return false;
  XSetForeground(display, connection->gc, 0);  // black, for the letterbox
  std::uint32_t probe = 0;
  if (!connection->Describe(&probe, 1, 1)) return false;
  connection_ = std::move(connection);
  return true;
}

void X11Present::Send(const std::uint32_t* box, int width, int height,
                      std::span<const Piece> pieces, std::span<const SDL_Rect> black) {
  if (!connection_ || !connection_->Describe(box, width, height)) return;
  Connection& c = *connection_;
  c.WaitForTheServer();
  for (const SDL_Rect& r : black) {
    XFillRectangle(c.display, c.window, c.gc, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h));
  }
  // Each piece in a request of its own costs the server a request and the pixels' way
  // through the connection; past some pieces one clipped request from shared memory
  // costs less.
  long long cost = 0;
  for (const Piece& piece : pieces) {
    cost += pieceCostPixels + static_cast<long long>(piece.from.w) * piece.from.h;
  }
  SharedBox* shared = cost > sharedCostPixels ? c.Shared(width, height) : nullptr;
  if (shared != nullptr && !pieces.empty()) {
    c.SendShared(*shared, box, width, pieces);
  } else {
    c.SendInRequests(pieces);
  }
  XFlush(c.display);
}

#else

struct X11Present::Connection {};
X11Present::X11Present() = default;
X11Present::~X11Present() = default;
bool X11Present::Open(SDL_Window*) { return false; }
void X11Present::Send(const std::uint32_t*, int, int, std::span<const Piece>,
                      std::span<const SDL_Rect>) {}

#endif

void X11Present::Close() { connection_.reset(); }
bool X11Present::Available() const { return connection_ != nullptr; }

}  // namespace zentrik
