/* Bound to every product executable (see win98-link.cmake). libgcc's win32
   threads code creates its unnamed semaphores with CreateSemaphoreW, which
   Windows 98 exports only as a stub that fails; C++ exception handling and
   thread-local emulation take those locks. With a null name the A function
   does exactly the same, so the W import slot is made the A one. Only an
   unnamed CreateSemaphoreW is safe this way: the program itself must not call
   CreateSemaphoreW with a name. */
"__imp__CreateSemaphoreW@16" = "__imp__CreateSemaphoreA@16";
