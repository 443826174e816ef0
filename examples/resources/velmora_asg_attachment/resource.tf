resource "velmora_vpc" "legacy" {
  name       = "legacy"
  cidr_block = "10.40.0.0/16"
}

resource "velmora_subnet" "legacy" {
  name   = "legacy"
  vpc_id = velmora_vpc.legacy.id
}

resource "velmora_asg_launch_template" "legacy" {
  name = "legacy"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}

resource "velmora_asg_auto_scaling_group" "legacy" {
  name               = "legacy"
  launch_template_id = velmora_asg_launch_template.legacy.id
  min_size           = 0
  max_size           = 4
  subnet_ids         = [velmora_subnet.legacy.id]
}

resource "velmora_instance" "legacy" {
  name          = "legacy-1"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}

resource "velmora_asg_attachment" "example" {
  auto_scaling_group_id = velmora_asg_auto_scaling_group.legacy.id
  instance_id           = velmora_instance.legacy.id
}
