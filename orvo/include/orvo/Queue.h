#pragma once

// A doubly linked list used as a queue. It takes no lock of its own: its user guards it. Each
// element lives in a cell of its own, which the list owns; what the element points to it does not.

#include "orvo/Log.h"

namespace Orvo {

// How a queue's operations name themselves in their error records.
template <typename T> struct QueueNames {
    static constexpr const char* front = "Orvo::Queue::Front";
    static constexpr const char* pop = "Orvo::Queue::Pop";
};

template <typename T> class Queue {
public:
    Queue() = default;
    ~Queue() {
        while (head != nullptr) {
            Unlink();
        }
    }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    bool Empty() const { return head == nullptr; }

    void Push(const T& element) {
        Node* node = new Node{new T(element), nullptr, tail};
        if (tail != nullptr) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
    }

    // On an empty queue: an error record, and a value-initialised element.
    T& Front() {
        if (head == nullptr) {
            LogError log;
            log.Print("%s Not exist head.", QueueNames<T>::front);
            none = T{};
            return none;
        }
        return *head->cell;
    }

    // On an empty queue: an error record, and nothing changes.
    void Pop() {
        if (head == nullptr) {
            LogError log;
            log.Print("%s Not exist tail.", QueueNames<T>::pop);
            return;
        }
        Unlink();
    }

private:
    struct Node {
        T* cell;
        Node* next;
        Node* prev;
    };

    void Unlink() {
        Node* node = head;
        head = node->next;
        if (head != nullptr) {
            head->prev = nullptr;
        } else {
            tail = nullptr;
        }
        delete node->cell;
        delete node;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    T none{};
};

} // namespace Orvo
