resource "velmora_vpc" "storage" {
  name       = "storage"
  cidr_block = "10.12.0.0/16"
}

resource "velmora_subnet" "storage" {
  name   = "storage"
  vpc_id = velmora_vpc.storage.id
}

resource "velmora_network_interface" "example" {
  name      = "storage-eth1"
  subnet_id = velmora_subnet.storage.id
}
