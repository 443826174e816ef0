resource "velmora_storage_pool" "ssd" {
  name  = "ssd"
  disks = ["/dev/sdb", "/dev/sdc"]
}

resource "velmora_storage_class" "example" {
  name         = "ssd-replicated"
  display_name = "SSD, three replicas"
  driver       = "ceph-rbd"
  pool         = velmora_storage_pool.ssd.name
  options = {
    replicas = "3"
  }
}
