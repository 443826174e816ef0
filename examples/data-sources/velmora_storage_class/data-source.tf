resource "velmora_storage_pool" "bulk" {
  name  = "bulk"
  disks = ["/dev/sdd"]
}

resource "velmora_storage_class" "bulk" {
  name   = "bulk-hdd"
  driver = "ceph-rbd"
  pool   = velmora_storage_pool.bulk.name
}

data "velmora_storage_class" "example" {
  name = velmora_storage_class.bulk.name
}
