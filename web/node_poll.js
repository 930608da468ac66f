// poll(2) for the node programs: emscripten's file system under node cannot
// poll its standard streams and throws. No descriptor reports an event, so a
// closed pipe is seen at the next write instead of at once.
mergeInto(LibraryManager.library, {
  __syscall_poll: function (fds, nfds, timeout) {
    for (var i = 0; i < nfds; i++) HEAP16[(fds + 8 * i + 6) >> 1] = 0;
    return 0;
  },
});
