resource "velmora_vpc" "data" {
  name       = "data"
  cidr_block = "10.33.0.0/16"
}

resource "velmora_subnet" "data_a" {
  name              = "data-a"
  vpc_id            = velmora_vpc.data.id
  availability_zone = "region-1a"
}

resource "velmora_subnet" "data_b" {
  name              = "data-b"
  vpc_id            = velmora_vpc.data.id
  availability_zone = "region-1b"
}

resource "velmora_db_subnet_group" "example" {
  name        = "data"
  description = "Database subnets in two zones"
  subnet_ids  = [velmora_subnet.data_a.id, velmora_subnet.data_b.id]
}
