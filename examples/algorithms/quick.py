# Quick sort with the last item as pivot (Lomuto's partition), marking the
# pivot and letting the view paint the two pointers as they move.

NAME = "Quick Sort (Python)"
DESCRIPTION = "Lomuto partition around the last item; the pivot is marked, the pointers i and j are watched."


def partition(a, lo, hi, i, j):
    a.mark(hi, "pivot")          # marks are free: no access, no count
    pivot = a[hi]                # a copy of the item: comparing it still counts
    i.index = lo                 # moving a pointer is free; the view paints it
    for k in range(lo, hi):
        j.index = k
        if a[k] < pivot:         # one read, one comparison
            a.swap(i.index, k)
            i.index += 1
    a.swap(i.index, hi)          # the pivot goes between the two parts
    a.unmark(hi)
    a.mark(i.index, "sorted")    # in its final place
    return i.index


def sort(a):
    i = a.pointer("pointer")     # painted where .index points; None hides it
    j = a.pointer("boundary")
    stack = [(0, len(a) - 1)]    # a stack of ranges instead of recursion
    while stack:
        lo, hi = stack.pop()
        if lo >= hi:
            if lo == hi:
                a.mark(lo, "sorted")
            continue
        p = partition(a, lo, hi, i, j)
        stack.append((p + 1, hi))
        stack.append((lo, p - 1))
    i.index = None
    j.index = None
    a.unmark_all()
